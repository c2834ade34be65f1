#include "board/fen.h"

#include <cstring>

#include "board/attacks.h"
#include "board/keys.h"
#include "board/movetext.h"
#include "board/tables.h"
#include "common/textio.h"
#include "eval/params.h"

namespace {

int32_t PieceCodeOfLetter(char c) {
    const char* p = std::strchr(PieceLetters, c);
    return (p && c) ? static_cast<int32_t>(p - PieceLetters) : -1;
}

// Material that no game can reach (more than eight pawns, more than sixteen
// men, more promoted pieces than missing pawns) is refused: it is the only way
// a position could produce more moves than a move list holds.
bool IsReachableMaterial(const Position* p, Colour c) {
    const int32_t* n = p->pieceCount[c];
    int32_t men = 0;
    for (PieceType t = Pawn; t <= King; ++t) men += n[t];
    auto extra = [](int32_t count, int32_t normal) { return count > normal ? count - normal : 0; };
    int32_t promoted = extra(n[Queen], 1) + extra(n[Rook], 2) + extra(n[Bishop], 2) + extra(n[Knight], 2);
    return n[Pawn] <= 8 && men <= 16 && promoted <= 8 - n[Pawn];
}

}  // namespace

bool SetPositionFromFen(Position* out, const char* fen) {
    Position p;
    std::memset(&p, 0, sizeof p);
    for (Square s = 0; s < 64; ++s) p.board[s] = EmptySquare;

    // Split the first four fields; further fields (the counters) are ignored.
    char fields[4][96];
    const char* rest = fen;
    for (auto& f : fields) {
        rest = ReadToken(rest, f, sizeof f);
        // A line ended by a carriage return leaves it on the last word.
        const size_t n = std::strlen(f);
        if (n > 1 && f[n - 1] == '\r') f[n - 1] = '\0';
        if (!f[0]) return false;
    }

    // Piece placement, rank 8 first.
    const char* c = fields[0];
    int32_t kings[2] = {0, 0};
    for (int32_t rank = 7; rank >= 0; --rank) {
        int32_t file = 0;
        while (file < 8) {
            char ch = *c++;
            if (ch >= '1' && ch <= '8') {
                file += ch - '0';
                if (file > 8) return false;
                continue;
            }
            int32_t code = PieceCodeOfLetter(ch);
            if (code < 0) return false;
            Square s = rank * 8 + file++;
            Colour col = ColourOf(code);
            PieceType t = TypeOf(code);
            p.board[s] = code;
            p.colourBitboard[col] |= SquareBit(s);
            p.typeBitboard[t] |= SquareBit(s);
            ++p.pieceCount[col][t];
            p.material[col] += engineParameters.pieceValue[t];
            p.phase += engineParameters.phaseWeight[t];
            p.pstMg[col] += engineParameters.pieceSquareMg[col][t][s];
            p.pstEg[col] += engineParameters.pieceSquareEg[col][t][s];
            if (t == King) {
                p.kingSquare[col] = s;
                ++kings[col];
            }
        }
        if (rank > 0 && *c++ != '/') return false;
    }
    if (*c) return false;
    if (kings[White] != 1 || kings[Black] != 1) return false;
    if (!IsReachableMaterial(&p, White) || !IsReachableMaterial(&p, Black)) return false;

    if (fields[1][1]) return false;
    p.sideToMove = fields[1][0] == 'w' ? White : Black;

    if (std::strcmp(fields[2], "-") != 0) {
        for (const char* k = fields[2]; *k; ++k) {
            int32_t bit = *k == 'K' ? 1 : *k == 'Q' ? 2 : *k == 'k' ? 4 : *k == 'q' ? 8 : 0;
            if (!bit || (p.castleFlags & bit)) return false;
            p.castleFlags |= bit;
        }
    }

    p.epSquare = NoSquare;
    if (std::strcmp(fields[3], "-") != 0) {
        const char* e = fields[3];
        if (!HasSquareName(e) || e[2]) return false;
        Square ep = SquareFromName(e);
        // Keep the square only where a capture en passant could really follow:
        // the rank behind an enemy pawn that has just advanced two squares, with
        // its start square empty, and a pawn of the side to move attacking it.
        const Colour side = p.sideToMove, enemy = side ^ 1;
        const int32_t rank = RankOf(ep);
        const Square pawnSquare = side == White ? ep - 8 : ep + 8;
        const Square startSquare = side == White ? ep + 8 : ep - 8;
        if (rank == (side == White ? 5 : 2) && p.board[ep] == EmptySquare &&
            p.board[pawnSquare] == MakePieceCode(Pawn, enemy) && p.board[startSquare] == EmptySquare &&
            (PiecesOf(&p, side, Pawn) & pawnAttacks[enemy][ep]))
            p.epSquare = ep;
    }

    // The side that has just moved may not be in check.
    if (IsSquareAttacked(&p, p.kingSquare[p.sideToMove ^ 1], p.sideToMove)) return false;

    p.key = ComputePositionKey(&p);
    p.pawnKey = ComputePawnKey(&p);
    std::memcpy(out, &p, sizeof p);
    return true;
}

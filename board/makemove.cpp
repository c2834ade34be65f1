#include "board/makemove.h"

#include <cstring>

#include "board/keys.h"
#include "board/tables.h"
#include "eval/params.h"

namespace {

inline void PushKey(Position* pos) {
    // The history never grows past its array; the appliers outside the search
    // keep it short enough that this guard is never needed in play.
    if (pos->keyHistoryCount < KeyHistorySize) pos->keyHistory[pos->keyHistoryCount] = pos->key;
    // The count rises even when the store is skipped, so that the decrement in UnmakeMove and
    // UnmakeNullMove always matches.
    ++pos->keyHistoryCount;
}

inline void AddSquareValues(Position* pos, Colour c, PieceType t, Square s) {
    pos->pstMg[c] += engineParameters.pieceSquareMg[c][t][s];
    pos->pstEg[c] += engineParameters.pieceSquareEg[c][t][s];
}

inline void SubSquareValues(Position* pos, Colour c, PieceType t, Square s) {
    pos->pstMg[c] -= engineParameters.pieceSquareMg[c][t][s];
    pos->pstEg[c] -= engineParameters.pieceSquareEg[c][t][s];
}

// Where the rook of a castling move stands and where it goes: from the h-file
// to the f-file on the short side, from the a-file to the d-file on the long.
struct RookSquares {
    Square from;
    Square to;
};
inline RookSquares CastlingRookSquares(Square kingFrom, Square kingTo) {
    return kingTo > kingFrom ? RookSquares{kingFrom + 3, kingTo - 1} : RookSquares{kingFrom - 4, kingTo + 1};
}

}  // namespace

// The search makes and takes back a move at nearly every node, so the
// link-time optimiser is asked to inline both into every caller; g++ warns
// that it cannot promise that for a function the other files see only
// declared, and without link-time optimisation they stay calls. The position
// never overlaps the record or the parameter tables.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
#endif

__attribute__((always_inline)) void MakeMove(Position* __restrict pos, Move move, UndoRecord* __restrict undo) {
    const Colour side = pos->sideToMove, enemy = side ^ 1;
    const Square from = MoveFrom(move), to = MoveTo(move);
    const MoveKind kind = MoveKindOf(move);
    const PieceCode piece = pos->board[from];
    const PieceCode captured = pos->board[to];
    const PieceType type = TypeOf(piece);

    const int32_t castleFlags = pos->castleFlags;
    const Square epSquare = pos->epSquare;
    const int32_t halfmoveClock = pos->halfmoveClock;
    uint64_t key = pos->key;
    undo->capturedType = TypeOf(captured);
    undo->castleFlags = castleFlags;
    undo->epSquare = epSquare;
    undo->halfmoveClock = halfmoveClock;
    undo->key = key;
    undo->pawnKey = pos->pawnKey;
    for (Colour c = White; c <= Black; ++c) {
        undo->material[c] = pos->material[c];
        undo->pstMg[c] = pos->pstMg[c];
        undo->pstEg[c] = pos->pstEg[c];
    }
    undo->phase = pos->phase;

    PushKey(pos);
    // A pawn move or a capture resets the clock, below.
    pos->halfmoveClock = halfmoveClock + 1;

    // The rights change only when a king or rook leaves its home square or a
    // man lands on one; their key changes with them
    // (MakeMove.UnmakeRestoresAndIncrementalFieldsStayExact).
    if (castleFlags) {
        const int32_t rights = castleFlags & castleRightsMask[from] & castleRightsMask[to];
        if (rights != castleFlags) {
            key ^= castleKeys[castleFlags] ^ castleKeys[rights];
            pos->castleFlags = rights;
        }
    }

    if (epSquare != NoSquare) {
        key ^= epKeys[epSquare & 7];
        pos->epSquare = NoSquare;
    }

    const Bitboard fromTo = SquareBit(from) | SquareBit(to);
    pos->board[from] = EmptySquare;
    pos->board[to] = piece;
    const uint64_t pieceMove = pieceKeys[piece][from] ^ pieceKeys[piece][to];
    key ^= pieceMove;
    if (type == Pawn) {
        pos->halfmoveClock = 0;
        pos->pawnKey ^= pieceMove;
    }
    pos->typeBitboard[type] ^= fromTo;
    pos->colourBitboard[side] ^= fromTo;
    // The running sums change once per man and colour, by the difference of
    // the two squares' values.
    const int32_t* mg = engineParameters.pieceSquareMg[side][type];
    const int32_t* eg = engineParameters.pieceSquareEg[side][type];
    pos->pstMg[side] += mg[to] - mg[from];
    pos->pstEg[side] += eg[to] - eg[from];
    if (type == King) pos->kingSquare[side] = to;

    if (captured != EmptySquare) {
        const PieceType ct = TypeOf(captured);
        pos->halfmoveClock = 0;
        key ^= pieceKeys[captured][to];
        if (ct == Pawn) pos->pawnKey ^= pieceKeys[captured][to];
        pos->colourBitboard[enemy] ^= SquareBit(to);
        pos->typeBitboard[ct] ^= SquareBit(to);
        --pos->pieceCount[enemy][ct];
        pos->material[enemy] -= engineParameters.pieceValue[ct];
        pos->phase -= engineParameters.phaseWeight[ct];
        SubSquareValues(pos, enemy, ct, to);
    }

    switch (kind) {
        case Normal:
            break;
        case Castle: {
            const auto [rookFrom, rookTo] = CastlingRookSquares(from, to);
            const PieceCode rook = pos->board[rookFrom];
            pos->board[rookFrom] = EmptySquare;
            pos->board[rookTo] = rook;
            key ^= pieceKeys[rook][rookFrom] ^ pieceKeys[rook][rookTo];
            const Bitboard rookBits = SquareBit(rookFrom) | SquareBit(rookTo);
            pos->colourBitboard[side] ^= rookBits;
            pos->typeBitboard[Rook] ^= rookBits;
            AddSquareValues(pos, side, Rook, rookTo);
            SubSquareValues(pos, side, Rook, rookFrom);
            break;
        }
        case EnPassant: {
            const Square victim = to ^ 8;
            const PieceCode pawn = pos->board[victim];
            pos->board[victim] = EmptySquare;
            key ^= pieceKeys[pawn][victim];
            pos->pawnKey ^= pieceKeys[pawn][victim];
            pos->colourBitboard[enemy] ^= SquareBit(victim);
            pos->typeBitboard[Pawn] ^= SquareBit(victim);
            --pos->pieceCount[enemy][Pawn];
            pos->phase -= engineParameters.phaseWeight[Pawn];
            SubSquareValues(pos, enemy, Pawn, victim);
            break;
        }
        case DoublePush: {
            const Square skipped = to ^ 8;
            if (pawnAttacks[side][skipped] & PiecesOf(pos, enemy, Pawn)) {
                pos->epSquare = skipped;
                key ^= epKeys[skipped & 7];
            }
            break;
        }
        default: {  // promotions
            const PieceType newType = kind - 3;
            const PieceCode newPiece = MakePieceCode(newType, side);
            pos->board[to] = newPiece;
            key ^= pieceKeys[piece][to] ^ pieceKeys[newPiece][to];
            pos->pawnKey ^= pieceKeys[piece][to];
            pos->typeBitboard[Pawn] ^= SquareBit(to);
            pos->typeBitboard[newType] ^= SquareBit(to);
            ++pos->pieceCount[side][newType];
            --pos->pieceCount[side][Pawn];
            pos->material[side] += engineParameters.pieceValue[newType];
            pos->phase += engineParameters.phaseWeight[newType] - engineParameters.phaseWeight[Pawn];
            AddSquareValues(pos, side, newType, to);
            SubSquareValues(pos, side, Pawn, to);
            break;
        }
    }

    pos->sideToMove = enemy;
    pos->key = ~key;
}

__attribute__((always_inline)) void UnmakeMove(Position* __restrict pos, Move move, const UndoRecord* __restrict undo) {
    const Colour mover = pos->sideToMove ^ 1, other = pos->sideToMove;
    const Square from = MoveFrom(move), to = MoveTo(move);
    const MoveKind kind = MoveKindOf(move);
    const PieceType type = TypeOf(pos->board[to]);

    pos->castleFlags = undo->castleFlags;
    pos->epSquare = undo->epSquare;
    pos->halfmoveClock = undo->halfmoveClock;
    pos->key = undo->key;
    pos->pawnKey = undo->pawnKey;
    --pos->keyHistoryCount;
    // Material, square values and phase come back whole from the record;
    // below only the men, the bitboards and the piece counts are put back.
    for (Colour c = White; c <= Black; ++c) {
        pos->material[c] = undo->material[c];
        pos->pstMg[c] = undo->pstMg[c];
        pos->pstEg[c] = undo->pstEg[c];
    }
    pos->phase = undo->phase;

    const Bitboard fromTo = SquareBit(from) | SquareBit(to);
    pos->board[from] = pos->board[to];  // a promoted man is made a pawn again below
    pos->board[to] = EmptySquare;
    pos->typeBitboard[type] ^= fromTo;
    pos->colourBitboard[mover] ^= fromTo;
    if (type == King) pos->kingSquare[mover] = from;

    const PieceType ct = undo->capturedType;
    if (ct != NoPieceType) {
        pos->typeBitboard[ct] |= SquareBit(to);
        pos->board[to] = MakePieceCode(ct, other);
        pos->colourBitboard[other] |= SquareBit(to);
        ++pos->pieceCount[other][ct];
    }

    switch (kind) {
        case Normal:
        case DoublePush:
            break;
        case EnPassant: {
            const Square victim = to ^ 8;
            pos->colourBitboard[other] |= SquareBit(victim);
            pos->typeBitboard[Pawn] |= SquareBit(victim);
            pos->board[victim] = MakePieceCode(Pawn, other);
            ++pos->pieceCount[other][Pawn];
            break;
        }
        case Castle: {
            const auto [rookFrom, rookTo] = CastlingRookSquares(from, to);
            pos->board[rookFrom] = pos->board[rookTo];
            pos->board[rookTo] = EmptySquare;
            const Bitboard rookBits = SquareBit(rookFrom) | SquareBit(rookTo);
            pos->colourBitboard[mover] ^= rookBits;
            pos->typeBitboard[Rook] ^= rookBits;
            break;
        }
        default: {  // promotions: the piece now on from becomes a pawn again
            pos->board[from] = MakePieceCode(Pawn, mover);
            pos->typeBitboard[Pawn] ^= SquareBit(from);
            pos->typeBitboard[type] ^= SquareBit(from);
            ++pos->pieceCount[mover][Pawn];
            --pos->pieceCount[mover][type];
            break;
        }
    }

    pos->sideToMove = mover;
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// Fills only three fields of the record, so the record suits UnmakeNullMove and not UnmakeMove.
// The half-move clock is not saved but counted back.
void MakeNullMove(Position* pos, UndoRecord* undo) {
    undo->epSquare = pos->epSquare;
    undo->key = pos->key;
    undo->pawnKey = pos->pawnKey;
    ++pos->halfmoveClock;
    PushKey(pos);
    if (pos->epSquare != NoSquare) {
        pos->key ^= epKeys[pos->epSquare & 7];
        pos->epSquare = NoSquare;
    }
    pos->sideToMove ^= 1;
    pos->key = ~pos->key;
}

void UnmakeNullMove(Position* pos, const UndoRecord* undo) {
    --pos->keyHistoryCount;
    --pos->halfmoveClock;
    pos->epSquare = undo->epSquare;
    pos->key = undo->key;
    pos->pawnKey = undo->pawnKey;
    pos->sideToMove ^= 1;
}

void RestartKeyHistoryAfterMove(Position* pos) {
    if (pos->halfmoveClock == 0) {
        // The move just played can no longer be taken back after this, since UnmakeMove would
        // bring the count to -1.
        pos->keyHistoryCount = 0;
        return;
    }
    constexpr int32_t keep = KeyHistorySize / 2;
    if (pos->keyHistoryCount > keep) {
        // The two ranges overlap when fewer than keep entries are dropped, hence memmove: with 10
        // too many, entry 10 becomes entry 0.
        std::memmove(pos->keyHistory, pos->keyHistory + (pos->keyHistoryCount - keep), keep * sizeof(uint64_t));
        pos->keyHistoryCount = keep;
    }
}

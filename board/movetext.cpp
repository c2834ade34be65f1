/*
 * Converts between move words and coordinate text. Reading builds a word from two square names and
 * the man on the from-square, and ParseLegalMove then leaves the verdict to IsLegalMove, so
 * ParseMove alone may return a move the position does not allow. FormatMove does the writing for
 * the other printers.
 */
#include "board/movetext.h"

#include <cstdio>
#include <cstring>

#include "board/movegen.h"

bool HasSquareName(const char* text) {
    return text[0] >= 'a' && text[0] <= 'h' && text[1] >= '1' && text[1] <= '8';
}

Square SquareFromName(const char* text) { return (text[1] - '1') * 8 + (text[0] - 'a'); }

bool HasMoveSquares(const char* w) { return HasSquareName(w) && HasSquareName(w + 2); }

Move ParseMove(const Position* pos, const char* text) {
    const Square from = SquareFromName(text);
    const Square to = SquareFromName(text + 2);
    // From fills bits 0 to 5, to bits 6 to 11, and the kind goes above them: e2e4 is 12 + 64 * 28
    // = 1804 before its kind.
    Move move = from + 64 * to;
    const PieceType t = TypeOf(pos->board[from]);
    MoveKind kind = Normal;
    if (t == King) {
        if (to - from == 2 || from - to == 2) kind = Castle;
    } else if (t == Pawn) {
        if (to == pos->epSquare) {
            kind = EnPassant;
        } else if (to - from == 16 || from - to == 16) {
            kind = DoublePush;
        } else {
            // In a four-character word this is the terminator, which lies below 'b' and leaves the
            // kind Normal.
            const unsigned char ch = static_cast<unsigned char>(text[4]);
            // Promotion letters, looked up from "b" to "r".
            static const int8_t promotionKinds[17] = {5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 7, 6};
            if (ch >= 'b' && ch <= 'r') kind = promotionKinds[ch - 'b'];
        }
    }
    return move | (kind << 12);
}

Move ParseLegalMove(Position* pos, const char* word) {
    // Characters after the fifth are ignored (a carriage return, say); a word
    // that filled a whole 80-character buffer was longer still and is no move.
    const size_t length = std::strlen(word);
    if (length < 4 || length >= 79 || !HasMoveSquares(word)) return NoMove;
    const Move move = ParseMove(pos, word);
    return IsLegalMove(pos, move) ? move : NoMove;
}

void FormatMove(Move move, char* buffer) {
    const Square from = MoveFrom(move), to = MoveTo(move);
    buffer[0] = static_cast<char>('a' + FileOf(from));
    buffer[1] = static_cast<char>('1' + RankOf(from));
    buffer[2] = static_cast<char>('a' + FileOf(to));
    buffer[3] = static_cast<char>('1' + RankOf(to));
    if (IsPromotion(move)) {
        // Kinds 4 to 7 have low bits 0 to 3, so this string must keep the order of the kinds in
        // promotionKinds: 7 & 3 = 3 gives 'q'.
        buffer[4] = "nbrq"[MoveKindOf(move) & 3];
        buffer[5] = '\0';
    } else {
        buffer[4] = '\0';
    }
}

std::string MoveText(Move move) {
    char buffer[6];
    FormatMove(move, buffer);
    return buffer;
}

void PrintMove(Move move) {
    char buffer[6];
    FormatMove(move, buffer);
    std::printf("%s", buffer);
}

void FormatPvLine(const Move* moves, char* buffer) {
    char* out = buffer;
    for (; *moves != NoMove; ++moves) {
        FormatMove(*moves, out);
        // The length is 4 or 5, and the blank then overwrites FormatMove's terminator; a move
        // takes up to six characters of the buffer.
        out += std::strlen(out);
        *out++ = ' ';
    }
    *out = '\0';
}

// Velkor's chief board header: colours, pieces, squares, the move word and the
// position record that every other module passes around.
#pragma once

#include <cstdint>

using Bitboard = uint64_t;

// Colours index every per-colour array; the other colour is colour ^ 1.
using Colour = int32_t;
constexpr Colour White = 0;
constexpr Colour Black = 1;

// Piece types. Tables indexed by type have a seventh row for NoPieceType.
using PieceType = int32_t;
constexpr PieceType Pawn = 0;
constexpr PieceType Knight = 1;
constexpr PieceType Bishop = 2;
constexpr PieceType Rook = 3;
constexpr PieceType Queen = 4;
constexpr PieceType King = 5;
constexpr PieceType NoPieceType = 6;

// Content of a board square: type * 2 + colour, or EmptySquare (whose type is
// NoPieceType). The letters "PpNnBbRrQqKk" follow the order of the codes.
using PieceCode = int32_t;
constexpr PieceCode EmptySquare = 12;
constexpr const char* PieceLetters = "PpNnBbRrQqKk";

// Squares: a1 = 0 ... h1 = 7, a2 = 8 ... h8 = 63.
using Square = int32_t;
constexpr Square NoSquare = 64;
constexpr Square A1 = 0, B1 = 1, C1 = 2, D1 = 3, E1 = 4, F1 = 5, G1 = 6, H1 = 7;
constexpr Square A2 = 8, B2 = 9, C2 = 10, D2 = 11, E2 = 12, F2 = 13, G2 = 14, H2 = 15;
constexpr Square A3 = 16, B3 = 17, C3 = 18, D3 = 19, E3 = 20, F3 = 21, G3 = 22, H3 = 23;
constexpr Square A4 = 24, B4 = 25, C4 = 26, D4 = 27, E4 = 28, F4 = 29, G4 = 30, H4 = 31;
constexpr Square A5 = 32, B5 = 33, C5 = 34, D5 = 35, E5 = 36, F5 = 37, G5 = 38, H5 = 39;
constexpr Square A6 = 40, B6 = 41, C6 = 42, D6 = 43, E6 = 44, F6 = 45, G6 = 46, H6 = 47;
constexpr Square A7 = 48, B7 = 49, C7 = 50, D7 = 51, E7 = 52, F7 = 53, G7 = 54, H7 = 55;
constexpr Square A8 = 56, B8 = 57, C8 = 58, D8 = 59, E8 = 60, F8 = 61, G8 = 62, H8 = 63;

// Files and ranks as sets of squares.
constexpr Bitboard FileA = 0x0101010101010101ULL;
constexpr Bitboard FileB = FileA << 1, FileC = FileA << 2, FileD = FileA << 3;
constexpr Bitboard FileE = FileA << 4, FileF = FileA << 5, FileG = FileA << 6, FileH = FileA << 7;
constexpr Bitboard NotFileA = ~FileA;
constexpr Bitboard NotFileH = ~FileH;
constexpr Bitboard Rank1 = 0xFFULL;
constexpr Bitboard Rank2 = Rank1 << 8, Rank3 = Rank1 << 16, Rank4 = Rank1 << 24;
constexpr Bitboard Rank5 = Rank1 << 32, Rank6 = Rank1 << 40, Rank7 = Rank1 << 48, Rank8 = Rank1 << 56;

// Move word: from in bits 0-5, to in bits 6-11, kind in bits 12-15.
using Move = int32_t;
constexpr Move NoMove = 0;

using MoveKind = int32_t;
constexpr MoveKind Normal = 0;
constexpr MoveKind Castle = 1;
constexpr MoveKind EnPassant = 2;
constexpr MoveKind DoublePush = 3;
constexpr MoveKind PromoteKnight = 4;
constexpr MoveKind PromoteBishop = 5;
constexpr MoveKind PromoteRook = 6;
constexpr MoveKind PromoteQueen = 7;

// The four castling moves have fixed codes.
constexpr Move WhiteShortCastle = 4484;  // e1g1
constexpr Move WhiteLongCastle = 4228;   // e1c1
constexpr Move BlackShortCastle = 8124;  // e8g8
constexpr Move BlackLongCastle = 7868;   // e8c8

// Castling right bits, in the order of "KQkq".
constexpr int32_t CastleWhiteShort = 1;
constexpr int32_t CastleWhiteLong = 2;
constexpr int32_t CastleBlackShort = 4;
constexpr int32_t CastleBlackLong = 8;

constexpr Bitboard LightSquares = 0x55AA55AA55AA55AAULL;
constexpr Bitboard DarkSquares = 0xAA55AA55AA55AA55ULL;

constexpr int32_t KeyHistorySize = 256;
constexpr int32_t MoveListSize = 256;

struct Position {
    Bitboard colourBitboard[2];
    Bitboard typeBitboard[6];
    int32_t pieceCount[2][6];
    int32_t phase;
    PieceCode board[64];
    Square kingSquare[2];
    int32_t material[2];  // non-pawn material by the piece values in force
    int32_t pstMg[2];
    int32_t pstEg[2];
    Colour sideToMove;
    int32_t castleFlags;
    Square epSquare;
    int32_t halfmoveClock;
    int32_t keyHistoryCount;
    uint64_t key;
    uint64_t pawnKey;
    uint64_t keyHistory[KeyHistorySize];  // oldest first
};

struct UndoRecord {
    PieceType capturedType;
    int32_t castleFlags;
    Square epSquare;
    int32_t halfmoveClock;
    uint64_t key;
    uint64_t pawnKey;
    // The running sums as they stood before the move: taking a move back
    // restores them instead of undoing each change.
    int32_t material[2];
    int32_t pstMg[2];
    int32_t pstEg[2];
    int32_t phase;
};

// A move buffer; generators write into it and return the end they reached.
struct MoveList {
    Move moves[MoveListSize];
};

constexpr Colour ColourOf(PieceCode code) { return code & 1; }
constexpr PieceType TypeOf(PieceCode code) { return code >> 1; }
constexpr PieceCode MakePieceCode(PieceType type, Colour colour) { return type * 2 + colour; }
constexpr int32_t FileOf(Square s) { return s & 7; }
constexpr int32_t RankOf(Square s) { return s >> 3; }
constexpr Square RelativeSquare(Square s, Colour side) { return side == White ? s : (s ^ 56); }
constexpr Square MoveFrom(Move m) { return m & 63; }
constexpr Square MoveTo(Move m) { return (m >> 6) & 63; }
constexpr MoveKind MoveKindOf(Move m) { return (m >> 12) & 15; }
constexpr bool IsPromotion(Move m) { return (m & 0x4000) != 0; }
constexpr Move MakeMoveWord(Square from, Square to, MoveKind kind) { return from | (to << 6) | (kind << 12); }
constexpr Bitboard SquareBit(Square s) { return 1ULL << s; }

inline Bitboard Occupied(const Position* pos) { return pos->colourBitboard[White] | pos->colourBitboard[Black]; }
inline Bitboard PiecesOf(const Position* pos, Colour c, PieceType t) { return pos->colourBitboard[c] & pos->typeBitboard[t]; }

#include "eval/pawns.h"

#include "board/bitboard.h"
#include "board/tables.h"
#include "eval/params.h"

namespace {

constexpr int32_t CentralPairBonus = 5;

inline bool HasPawnOn(Bitboard pawns, Square s, Colour c) { return (pawns & SquareBit(RelativeSquare(s, c))) != 0; }

// The squares beside the given ones on the neighbouring files.
inline Bitboard Beside(Bitboard b) { return ((b & NotFileA) >> 1) | ((b & NotFileH) << 1); }

// One table entry of the pawn-structure table for every pawn of the set.
inline void AddPawnTerms(int32_t* mg, int32_t* eg, int32_t kind, Colour c, Bitboard pawns) {
    for (Bitboard b = pawns; b;) {
        const Square s = PopFirstSquare(b);
        *mg += engineParameters.pawnTable[kind][StageMg][c][s];
        *eg += engineParameters.pawnTable[kind][StageEg][c][s];
    }
}

}  // namespace

// Each term for all pawns of a kind at once, from the spans of the two pawn
// sets; the sets are those that the tests of each pawn alone give
// (EvalPawns.StructureSetsMatchThePawnByPawnTests).
void EvaluatePawns(EvalRecord* record, const Position* pos, Colour c) {
    const Bitboard own = PiecesOf(pos, c, Pawn);
    const Bitboard enemy = PiecesOf(pos, c ^ 1, Pawn);
    // Squares behind a pawn, seen from c: an own pawn there has it ahead on its file.
    const Bitboard behindOwn = c == White ? SpanSouth(own) : SpanNorth(own);
    const Bitboard behindEnemy = c == White ? SpanSouth(enemy) : SpanNorth(enemy);
    // Squares level with or behind an own pawn on a neighbouring file.
    const Bitboard beside = Beside(own);
    const Bitboard besideOrBehind = c == White ? FillSouth(beside) : FillNorth(beside);
    const Bitboard neighbourFiles = c == White ? FillNorth(besideOrBehind) : FillSouth(besideOrBehind);

    const Bitboard unopposed = own & ~behindEnemy;
    // Of two pawns side by side only the one on the lower file scores.
    const Bitboard phalanx = own & ((own & NotFileA) >> 1);
    const Bitboard passed = unopposed & ~Beside(behindEnemy);
    const Bitboard isolated = own & ~neighbourFiles;
    // Every neighbour has advanced past it: nothing can defend it.
    const Bitboard backward = own & neighbourFiles & ~besideOrBehind;

    int32_t mg = 0, eg = 0;
    for (Bitboard b = own & behindOwn; b; b &= b - 1) {
        mg += engineParameters.doubledMg;
        eg += engineParameters.doubledEg;
    }
    for (Bitboard b = phalanx; b;) mg += engineParameters.pawnTable[PawnPhalanx][StageMg][c][PopFirstSquare(b)];
    AddPawnTerms(&mg, &eg, PawnPassed, c, passed);
    // One sentry on a neighbouring file, and a partner to trade it off
    // with: a passed pawn in the making.
    for (Bitboard b = unopposed & phalanx & ~passed; b;) {
        const Square s = PopFirstSquare(b);
        if (CountBitsSparse(passedMask[c][s] & enemy) == 1) AddPawnTerms(&mg, &eg, PawnCandidate, c, SquareBit(s));
    }
    AddPawnTerms(&mg, &eg, PawnIsolated, c, isolated);
    for (Bitboard b = isolated & unopposed; b; b &= b - 1) mg += engineParameters.isolatedOpenMg;
    AddPawnTerms(&mg, &eg, PawnBackward, c, backward);
    for (Bitboard b = backward & unopposed; b; b &= b - 1) mg += engineParameters.backwardOpenMg;
    record->pawnMg[c] += mg;
    record->pawnEg[c] += eg;
}

void AddCentralPawnBonus(EvalRecord* record, const Position* pos, Colour c) {
    const Bitboard own = PiecesOf(pos, c, Pawn);
    if (HasPawnOn(own, D4, c) && HasPawnOn(own, E3, c)) record->pawnMg[c] += CentralPairBonus;
    if (HasPawnOn(own, D4, c) && HasPawnOn(own, C3, c)) record->pawnMg[c] += CentralPairBonus;
    if (HasPawnOn(own, E4, c) && HasPawnOn(own, D3, c)) record->pawnMg[c] += CentralPairBonus;
}

namespace {

// Behind the pawn hash of the record, a larger memo of structures for the
// search, valid for one generation of its evaluation cache: within one the
// parameters stay as they are, so an entry holds what computing the
// structure gives (EvalPawns.RememberedStructuresMatchTheComputedOnes).
struct PawnMemoEntry {
    uint64_t pawnKey;
    int32_t mg;
    int32_t eg;
    uint32_t generation;  // 0: empty
};
constexpr uint64_t PawnMemoMask = (1u << 14) - 1;
PawnMemoEntry pawnMemo[PawnMemoMask + 1];

}  // namespace

[[gnu::noinline]] PawnHashEntry* FillPawnHashEntry(EvalRecord* record, const Position* pos, uint32_t memoGeneration) {
    PawnHashEntry* entry = &record->pawnHash[pos->pawnKey & PawnHashMask];
    int32_t mg, eg;
    PawnMemoEntry* memo = &pawnMemo[pos->pawnKey & PawnMemoMask];
    if (memoGeneration && memo->generation == memoGeneration && memo->pawnKey == pos->pawnKey) {
        mg = memo->mg;
        eg = memo->eg;
    } else {
        record->pawnMg[White] = record->pawnMg[Black] = 0;
        record->pawnEg[White] = record->pawnEg[Black] = 0;
        EvaluatePawns(record, pos, White);
        EvaluatePawns(record, pos, Black);
        AddCentralPawnBonus(record, pos, White);
        AddCentralPawnBonus(record, pos, Black);
        mg = record->pawnMg[White] - record->pawnMg[Black];
        eg = record->pawnEg[White] - record->pawnEg[Black];
        if (memoGeneration) *memo = PawnMemoEntry{pos->pawnKey, mg, eg, memoGeneration};
    }
    entry->pawnKey = pos->pawnKey;
    SetPawnMaps(entry, pos);
    entry->mg = mg;
    entry->eg = eg;
    for (auto& colour : entry->shelter)
        for (uint8_t& shelter : colour) shelter = 0;
    return entry;
}

namespace {

// The free-push bonus of a pawn whose stop square is empty, by colour and
// square: 2 mg and 1 eg where the pawn's middle-game square value is 0 or
// less, else a fifth of its middle-game and end-game square values. The
// square tables never change after start-up, so this is built once, by
// InitFreePushTable after them.
struct FreePushTable {
    int32_t mg[2][64];
    int32_t eg[2][64];
};

FreePushTable freePush;

// The pawns that passedMask finds passed, all at once: the structure loop counts stoppers, this one needs none.
inline Bitboard PassedPawns(Bitboard own, Bitboard enemy, Colour c) {
    const Bitboard behindEnemy = c == White ? SpanSouth(enemy) : SpanNorth(enemy);
    const Bitboard stopped = behindEnemy | ((behindEnemy & NotFileA) >> 1) | ((behindEnemy & NotFileH) << 1);
    return own & ~stopped;
}

// The passed-pawn extras: the stop square free or not, and unattacked,
// perhaps defended as well.
void AddPassedPawnTerms(EvalRecord* record, Colour c, Bitboard passed, Bitboard freeToPush) {
    const Colour e = c ^ 1;
    for (Bitboard b = passed; b;) {
        const Square s = PopFirstSquare(b);
        const Bitboard stop = ShiftForward(SquareBit(s), c);
        const int32_t pm = engineParameters.pawnTable[PawnPassed][StageMg][c][s] / 5;
        const int32_t pe = engineParameters.pawnTable[PawnPassed][StageEg][c][s] / 5;
        if (freeToPush & SquareBit(s)) {
            record->positionalMg[c] += pm;
            record->positionalEg[c] += pe;
        } else {
            record->positionalMg[c] -= pm;
            record->positionalEg[c] -= pe;
        }
        if (!(stop & record->allAttacks[e])) {
            record->positionalMg[c] += pm;
            record->positionalEg[c] += pe;
            if (stop & record->allAttacks[c]) {
                record->positionalMg[c] += pm;
                record->positionalEg[c] += pe;
            }
        }
    }
}

// The parts of the passed-pawn terms that depend on the pawns alone, by pawn
// key: the passed pawns of both colours (on their last rank left out), the
// pawns of both colours whose stop square holds no pawn (likewise), and by
// colour the free-push bonuses summed over the latter; a piece on a stop
// square is taken off afterwards. An empty entry is that of no pawns at all,
// whose key is 0.
struct PawnPushEntry {
    uint64_t pawnKey;
    Bitboard passed;
    Bitboard notStopped;
    int32_t freeMg[2];
    int32_t freeEg[2];
};
constexpr uint64_t PawnPushMask = (1u << 11) - 1;
alignas(64) PawnPushEntry pawnPush[PawnPushMask + 1];

// Pawns whose stop square holds no pawn (on their last rank left out).
inline Bitboard NotStoppedByPawns(const Position* pos, Colour c) {
    const Bitboard allPawns = pos->typeBitboard[Pawn];
    const Bitboard lastRank = c == White ? Rank8 : Rank1;
    return PiecesOf(pos, c, Pawn) & ~lastRank & (c == White ? ~allPawns >> 8 : ~allPawns << 8);
}

}  // namespace

void InitFreePushTable() {
    for (Colour c = White; c <= Black; ++c)
        for (Square s = 0; s < 64; ++s) {
            const int32_t mg = engineParameters.pieceSquareMg[c][Pawn][s];
            freePush.mg[c][s] = mg <= 0 ? 2 : mg / 5;
            freePush.eg[c][s] = mg <= 0 ? 1 : engineParameters.pieceSquareEg[c][Pawn][s] / 5;
        }
    // The memo's sums come from the table.
    for (PawnPushEntry& entry : pawnPush) entry = PawnPushEntry{};
}

bool FreePushTableWithin(int32_t bound) {
    for (Colour c = White; c <= Black; ++c)
        for (Square s = 0; s < 64; ++s)
            if (freePush.mg[c][s] < -bound || freePush.mg[c][s] > bound || freePush.eg[c][s] < -bound ||
                freePush.eg[c][s] > bound)
                return false;
    return true;
}

void EvaluatePassedPawnsComputed(EvalRecord* record, const Position* pos, Colour c) {
    const Colour e = c ^ 1;
    const Bitboard occ = Occupied(pos);
    const Bitboard enemyPawns = PiecesOf(pos, e, Pawn);
    // A pawn on its last rank (only from a FEN) has no stop square.
    const Bitboard lastRank = c == White ? Rank8 : Rank1;
    const Bitboard pawns = PiecesOf(pos, c, Pawn) & ~lastRank;
    // Pawns whose stop square is empty, found for all pawns at once.
    const Bitboard freeToPush = pawns & (c == White ? ~occ >> 8 : ~occ << 8);
    const FreePushTable& free = freePush;
    for (Bitboard b = freeToPush; b;) {
        const Square s = PopFirstSquare(b);
        record->positionalMg[c] += free.mg[c][s];
        record->positionalEg[c] += free.eg[c][s];
    }
    AddPassedPawnTerms(record, c, PassedPawns(pawns, enemyPawns, c), freeToPush);
}

namespace {

// The memo entry of the position's pawns, filled first when it holds others.
inline const PawnPushEntry& PawnPushOf(const Position* pos) {
    PawnPushEntry& entry = pawnPush[pos->pawnKey & PawnPushMask];
    if (entry.pawnKey == pos->pawnKey) return entry;
    entry.pawnKey = pos->pawnKey;
    entry.passed = entry.notStopped = 0;
    for (Colour c = White; c <= Black; ++c) {
        const Bitboard lastRank = c == White ? Rank8 : Rank1;
        entry.passed |= PassedPawns(PiecesOf(pos, c, Pawn) & ~lastRank, PiecesOf(pos, c ^ 1, Pawn), c);
        entry.notStopped |= NotStoppedByPawns(pos, c);
        int32_t mg = 0, eg = 0;
        for (Bitboard b = NotStoppedByPawns(pos, c); b;) {
            const Square s = PopFirstSquare(b);
            mg += freePush.mg[c][s];
            eg += freePush.eg[c][s];
        }
        entry.freeMg[c] = mg;
        entry.freeEg[c] = eg;
    }
    return entry;
}

// One colour's terms with the memo entry of the pawns.
inline void PassedPawnsWith(EvalRecord* record, const Position* pos, Colour c, const PawnPushEntry& memo) {
    const Bitboard occ = Occupied(pos);
    const Bitboard notStoppedByPawns = memo.notStopped & pos->colourBitboard[c];
    const Bitboard freeToPush = notStoppedByPawns & (c == White ? ~occ >> 8 : ~occ << 8);
    int32_t mg = memo.freeMg[c], eg = memo.freeEg[c];
    for (Bitboard b = notStoppedByPawns & ~freeToPush; b;) {
        const Square s = PopFirstSquare(b);
        mg -= freePush.mg[c][s];
        eg -= freePush.eg[c][s];
    }
    record->positionalMg[c] += mg;
    record->positionalEg[c] += eg;
    AddPassedPawnTerms(record, c, memo.passed & pos->colourBitboard[c], freeToPush);
}

}  // namespace

// EvaluatePassedPawnsComputed with the pawns' part from their memo
// (EvalPawns.PassedPawnTermsFromTheMemoMatchTheComputedOnes).
void EvaluatePassedPawns(EvalRecord* record, const Position* pos, Colour c) {
    PassedPawnsWith(record, pos, c, PawnPushOf(pos));
}

void EvaluateBothPassedPawns(EvalRecord* record, const Position* pos) {
    const PawnPushEntry& memo = PawnPushOf(pos);
    PassedPawnsWith(record, pos, White, memo);
    PassedPawnsWith(record, pos, Black, memo);
}

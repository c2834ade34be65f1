#include "search/strength.h"

#include "eval/params.h"

int32_t IsSkippedForStrength(const SearchContext*, const Position* pos, int32_t ply, int32_t depth,
                             MoveClass moveClass, Move move, Move lastMove, int32_t inCheck) {
    const int32_t elo = engineParameters.elo;
    if (!IsStrengthFilterActive()) return 0;
    // The key after the move decides, so the same position is always treated alike.
    const uint64_t divisor = elo >= 1 ? static_cast<uint64_t>(elo) : 1;
    const int64_t r300 = static_cast<int64_t>(pos->key % 300);
    const int64_t rElo = static_cast<int64_t>(pos->key % divisor);
    const Square from = MoveFrom(move), to = MoveTo(move);

    if (to == MoveTo(lastMove) && elo >= 1000) return 0;                                          // recapture
    // White pawns only, on purpose: reduced strength's choices rest on it (Strength.ExemptionsByElo tests a black one).
    if (pos->board[to] == MakePieceCode(Pawn, White) && FileOf(from) != FileOf(to) && elo >= 1200) return 0;
    if (engineParameters.closeness[from][to] > 9 && (moveClass == GoodCapture || moveClass == BadCapture) &&
        elo >= 1300)
        return 0;                                                                                   // short capture
    if (MoveKindOf(move) == PromoteQueen && elo >= 1400) return 0;

    bool lowBand = false;  // the low-band exemption below may still spare the move
    if (inCheck) {
        if (elo >= 1500) return 0;
        lowBand = true;
    } else if (elo < 1600) {
        lowBand = true;
    } else {
        if (ply <= 2) return 0;
        if (elo >= 1900 && ply == 3) return 0;
        if (elo >= 2300 && ply == 4) return 0;
    }
    if (lowBand && elo >= 1301 && elo <= 1600 && ply <= 2 && r300 > 1600 - elo) return 0;
    if (elo >= 1601 && elo <= 1900 && ply <= 3 && r300 > 1900 - elo) return 0;
    if (elo >= 1901 && elo <= 2300 && ply <= 4 && r300 > 2300 - elo) return 0;

    int64_t noise = rElo;
    if (moveClass == HashMove || moveClass == Killer) noise = (2 * rElo * elo) / 2600;
    return depth + noise < 2600 - static_cast<int64_t>(elo) ? 1 : 0;
}

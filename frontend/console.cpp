/*
 * Prints the board and its evaluation for testing, and runs a benchmark that searches a fixed list
 * of positions to a given depth. The board print sets the incrementally kept keys and square
 * scores beside freshly computed ones. The benchmark works on the same global clock, search
 * context and tables as a normal search, so it resets them first and leaves them changed
 * afterwards. Its total node count is the figure to compare with the printed signature.
 */
#include "frontend/console.h"

#include <cstdio>

#include "board/bitboard.h"
#include "board/fen.h"
#include "board/keys.h"
#include "common/outputmode.h"
#include "eval/evalrecord.h"
#include "eval/evaluate.h"
#include "eval/params.h"
#include "frontend/bench.h"
#include "play/think.h"
#include "search/context.h"
#include "search/history.h"
#include "search/report.h"
#include "search/timecontrol.h"
#include "search/transtable.h"

namespace {

const char* const Dashes44 = "--------------------------------------------";

}  // namespace

void PrintBoard(const Position* pos) {
    std::printf("%s\n", Dashes44);
    static const char* white[6] = {"P ", "N ", "B ", "R ", "Q ", "K "};
    static const char* black[6] = {"p ", "n ", "b ", "r ", "q ", "k "};
    // Ranks run from 7 down so that the eighth rank is printed on top. A square is rank * 8 +
    // file, so e4 is 3 * 8 + 4 = 28.
    for (int32_t rank = 7; rank >= 0; --rank) {
        for (int32_t file = 0; file < 8; ++file) {
            const Bitboard bit = SquareBit(rank * 8 + file);
            const char* text = ". ";
            // The piece type indexes the two letter arrays, so their strings must stay in the
            // order of PieceType from pawn to king. A square holds one piece at most, hence the
            // break at the first match.
            for (PieceType t = Pawn; t <= King; ++t)
                if (pos->typeBitboard[t] & bit) {
                    text = (pos->colourBitboard[White] & bit) ? white[t] : black[t];
                    break;
                }
            std::printf("%s", text);
        }
        std::printf(" %d\n", rank + 1);
    }
    std::printf("\na b c d e f g h\n");
    // These keys are carried along in the position, while the next line computes them from
    // scratch. A difference between the two lines means that some update of the position missed a
    // key.
    std::printf("Incremental  hash: %llu pawn: %llu \n", static_cast<unsigned long long>(pos->key),
                static_cast<unsigned long long>(pos->pawnKey));
    std::printf("Recalculated hash: %llu pawn: %llu \n", static_cast<unsigned long long>(ComputePositionKey(pos)),
                static_cast<unsigned long long>(ComputePawnKey(pos)));
    // Both figures are White's sum minus Black's, whichever side is to move.
    std::printf("Incremental  pst : mg %d eg %d\n", pos->pstMg[White] - pos->pstMg[Black],
                pos->pstEg[White] - pos->pstEg[Black]);
    PrintRecalculatedPst(pos);
    std::printf("\n%s\n", Dashes44);
}

void PrintEvaluation(const Position* pos) { std::printf(" %d \n", Evaluate(&evalRecord, pos, -32000, 32000)); }

// A change that alters which nodes the search visits also alters this count, so BenchSignature
// must then be updated.
void PrintSignature() { std::printf(" Command \"bench 8\" should search %d nodes \n", static_cast<int32_t>(BenchSignature)); }

// Zeroes the evaluation's side weights in engineParameters before it searches.
void RunBench(int32_t depth) {
    std::printf("Bench test started (depth %d): \n", depth);
    ResetTimeControl(&timeControl);
    // Set after the reset, which would otherwise clear it, and before the search reads it.
    timeControl.depthLimit = depth;
    StartClock(&timeControl);
    SearchContext* ctx = &searchContext;
    ClearSearchStats(ctx);
    // Zeroed once, ahead of the loop, so the count printed at the end covers all the positions
    // together.
    ctx->nodeCount = 0;
    ctx->stopFlag = 0;
    // What an earlier search leaves behind and a fresh process does not have:
    // the side weights and the previous best move.
    engineParameters.mobilityWeight[White] = engineParameters.mobilityWeight[Black] = 0;
    engineParameters.attackWeight[White] = engineParameters.attackWeight[Black] = 0;
    ctx->rootMoves.prevBest = NoMove;

    // A position of its own, so the benchmark does not disturb the one the command loop holds.
    static Position benchPosition;
    PvLine line;
    ClearPvLine(&line);
    for (const char* fen : BenchPositions) {
        // Both tables are emptied before each position, so entries stored for one cannot change
        // the node count of the next.
        ClearTransTable(&transTable);
        ClearHistoryTables(&historyTables);
        std::printf("%s", fen);
        SetPositionFromFen(&benchPosition, fen);
        std::printf("\n");
        if (outputMode == OutputTable) PrintTableHeader();
        RunIterativeDeepening(ctx, &benchPosition, &line);
    }
    const int32_t elapsed = GetElapsedMs(&timeControl);
    const int32_t nps = ComputeNps(ctx->nodeCount, elapsed);
    // The score is speed times a constant: 1000000 nodes per second gives 2.321. A run too short
    // to measure scores 0.
    const double score = elapsed == 0 ? 0.0 : static_cast<double>(static_cast<float>(nps)) * 2.3206486677156e-6;
    std::printf("%d nodes searched in %d, speed %u nps (Score: %.3f)\n", static_cast<int32_t>(ctx->nodeCount), elapsed,
                static_cast<uint32_t>(nps), score);
    PrintSearchRatios(ctx);
}

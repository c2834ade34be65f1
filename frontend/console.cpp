/*
 * Prints the engine's inner state for testing and runs a repeatable benchmark. The board print
 * sets the incrementally updated keys and square scores beside freshly computed ones, so an update
 * error shows as a difference. The benchmark searches a fixed list of positions from cleared
 * tables, and its node total can be held against the signature. It works on the same global
 * context, clock and tables as normal play, so it overwrites what an earlier search left there.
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
#include "play/think.h"
#include "search/context.h"
#include "search/history.h"
#include "search/report.h"
#include "search/timecontrol.h"
#include "search/transtable.h"

namespace {

// The positions are part of what the signature measures: altering, adding or removing one changes
// the node total, and BenchSignature must then be updated.
const char* const BenchPositions[16] = {
    "r1bqkbnr/pp1ppppp/2n5/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq -",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
    "4rrk1/pp1n3p/3q2pQ/2p1pb2/2PP4/2P3N1/P2B2PP/4RRK1 b - - 7 19",
    "rq3rk1/ppp2ppp/1bnpb3/3N2B1/3NP3/7P/PPPQ1PP1/2KR3R w - - 7 14",
    "r1bq1r1k/1pp1n1pp/1p1p4/4p2Q/4Pp2/1BNP4/PPP2PPP/3R1RK1 w - - 2 14",
    "r3r1k1/2p2ppp/p1p1bn2/8/1q2P3/2NPQN2/PPP3PP/R4RK1 b - - 2 15",
    "r1bbk1nr/pp3p1p/2n5/1N4p1/2Np1B2/8/PPP2PPP/2KR1B1R w kq - 0 13",
    "r1bq1rk1/ppp1nppp/4n3/3p3Q/3P4/1BP1B3/PP1N2PP/R4RK1 w - - 1 16",
    "4r1k1/r1q2ppp/ppp2n2/4P3/5Rb1/1N1BQ3/PPP3PP/R5K1 w - - 1 17",
    "2rqkb1r/ppp2p2/2npb1p1/1N1Nn2p/2P1PP2/8/PP2B1PP/R1BQK2R b KQ - 0 11",
    "r1bq1r1k/b1p1npp1/p2p3p/1p6/3PP3/1B2NN2/PP3PPP/R2Q1RK1 w - - 1 16",
    "3r1rk1/p5pp/bpp1pp2/8/q1PP1P2/b3P3/P2NQRPP/1R2B1K1 b - - 6 22",
    "r1q2rk1/2p1bppp/2Pp4/p6b/Q1PNp3/4B3/PP1R1PPP/2K4R w - - 2 18",
    "4k2r/1pb2ppp/1p2p3/1R1p4/3P4/2r1PN2/P4PPP/1R4K1 b - - 3 22",
    "3q2k1/pb3p1p/4pbp1/2r5/PpN2N2/1P2P2P/5PP1/Q2R2K1 b - - 4 26",
};

const char* const Dashes44 = "--------------------------------------------";

}  // namespace

void PrintBoard(const Position* pos) {
    std::printf("%s\n", Dashes44);
    static const char* white[6] = {"P ", "N ", "B ", "R ", "Q ", "K "};
    static const char* black[6] = {"p ", "n ", "b ", "r ", "q ", "k "};
    // Ranks run downwards so that White's side is printed at the bottom. Square numbers start at
    // a1 = 0, so e4 is 3 * 8 + 4 = 28.
    for (int32_t rank = 7; rank >= 0; --rank) {
        for (int32_t file = 0; file < 8; ++file) {
            const Bitboard bit = SquareBit(rank * 8 + file);
            const char* text = ". ";
            // A type bitboard holds both colours, so the type is found first and the colour
            // bitboard then picks the letter: upper case for White, lower case for Black.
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
    // The next two lines should show equal numbers. If they differ, making or unmaking a move
    // failed to keep a key up to date.
    std::printf("Incremental  hash: %llu pawn: %llu \n", static_cast<unsigned long long>(pos->key),
                static_cast<unsigned long long>(pos->pawnKey));
    std::printf("Recalculated hash: %llu pawn: %llu \n", static_cast<unsigned long long>(ComputePositionKey(pos)),
                static_cast<unsigned long long>(ComputePawnKey(pos)));
    // White minus Black, so a positive number favours White whoever is to move.
    std::printf("Incremental  pst : mg %d eg %d\n", pos->pstMg[White] - pos->pstMg[Black],
                pos->pstEg[White] - pos->pstEg[Black]);
    PrintRecalculatedPst(pos);
    std::printf("\n%s\n", Dashes44);
}

// Passes a very wide window of -32000 to 32000, as there is no search here to supply tighter
// bounds.
void PrintEvaluation(const Position* pos) { std::printf(" %d \n", Evaluate(&evalRecord, pos, -32000, 32000)); }

void PrintSignature() { std::printf(" Command \"bench 8\" should search %d nodes \n", static_cast<int32_t>(BenchSignature)); }

void RunBench(int32_t depth) {
    std::printf("Bench test started (depth %d): \n", depth);
    // The reset has to come before the depth is set, or it would wipe the limit out again.
    ResetTimeControl(&timeControl);
    timeControl.depthLimit = depth;
    StartClock(&timeControl);
    SearchContext* ctx = &searchContext;
    ClearSearchStats(ctx);
    // Zeroed once, before the loop, because the closing line reports the nodes of all positions
    // together.
    ctx->nodeCount = 0;
    ctx->stopFlag = 0;
    // What an earlier search leaves behind and a fresh process does not have:
    // the side weights and the previous best move.
    engineParameters.mobilityWeight[White] = engineParameters.mobilityWeight[Black] = 0;
    engineParameters.attackWeight[White] = engineParameters.attackWeight[Black] = 0;
    ctx->rootMoves.prevBest = NoMove;

    static Position benchPosition;
    PvLine line;
    ClearPvLine(&line);
    for (const char* fen : BenchPositions) {
        // Emptying both tables before each position keeps its node count independent of the
        // positions searched earlier.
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
    // The score is the speed times a fixed factor: 1000000 nodes per second gives about 2.321. A
    // run too short for the clock to measure scores 0.
    const double score = elapsed == 0 ? 0.0 : static_cast<double>(static_cast<float>(nps)) * 2.3206486677156e-6;
    std::printf("%d nodes searched in %d, speed %u nps (Score: %.3f)\n", static_cast<int32_t>(ctx->nodeCount), elapsed,
                static_cast<uint32_t>(nps), score);
    PrintSearchRatios(ctx);
}

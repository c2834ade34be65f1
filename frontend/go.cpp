#include "frontend/go.h"

#include <cstdio>
#include <cstring>

#include "board/movetext.h"
#include "common/textio.h"
#include "play/think.h"
#include "search/context.h"
#include "search/poll.h"
#include "search/timecontrol.h"

namespace {

// A clock given with a negative value counts as an empty clock.
int32_t ClockValue(int32_t v) { return v < 0 ? 0 : v; }

// A search that ends by itself while the interface still expects it to run
// (pondering, or "infinite") holds its reply until "stop" or "ponderhit".
// "quit" releases it too, and the program ends once the reply is out.
void WaitForStopOrPonderhit() {
    for (;;) {
        char line[80];
        ReadInputLine(line, sizeof line);
        if (std::strcmp(line, "stop") == 0 || std::strcmp(line, "ponderhit") == 0) return;
        if (std::strcmp(line, "quit") == 0) {
            searchContext.quitFlag = 1;
            return;
        }
        if (std::strcmp(line, "isready") == 0) std::printf("readyok\n");
    }
}

}  // namespace

void HandleGo(Position* pos, const char* text) {
    // Limits from the previous "go" must not carry over into this one.
    ResetTimeControl(&timeControl);
    pondering = 0;
    bool infinite = false;
    char word[88];
    for (;;) {
        text = ReadToken(text, word, sizeof word);
        if (!word[0]) break;
        // Takes the next token as a number and moves the shared text pointer past it, so the main
        // loop continues with the following keyword. In "wtime 60000 btime 50000" the numbers are
        // never looked up as words.
        auto value = [&]() {
            char number[88];
            text = ReadToken(text, number, sizeof number);
            return ParseNumber(number);
        };
        if (WordIs(word, "ponder")) {
            pondering = 1;
        } else if (WordIs(word, "infinite")) {
            infinite = true;
        } else if (WordIs(word, "wtime")) {
            timeControl.whiteTime = ClockValue(value());
        } else if (WordIs(word, "btime")) {
            timeControl.blackTime = ClockValue(value());
        } else if (WordIs(word, "winc")) {
            timeControl.whiteInc = value();
        } else if (WordIs(word, "binc")) {
            timeControl.blackInc = value();
        } else if (WordIs(word, "movestogo")) {
            const int32_t moves = value();
            // A count below 1 is replaced by 40 moves, so "movestogo 0" never reaches the budget
            // as zero.
            timeControl.movesToGo = moves < 1 ? 40 : moves;
        } else if (WordIs(word, "movetime")) {
            timeControl.moveTime = value();
        } else if (WordIs(word, "nodes")) {
            timeControl.nodeLimit = value();
            std::printf("%d node limit\n", timeControl.nodeLimit);
        } else if (WordIs(word, "depth")) {
            timeControl.depthLimit = value();
        }
    }
    // Remembered because the shared flag is read again after the search: the reply is held for
    // pondering only if the flag is still set then.
    const bool startedPondering = pondering != 0;
    SelectOwnClock(&timeControl, pos->sideToMove);
    SetMoveBudget(&timeControl);

    PvLine line;
    Think(&searchContext, pos, &line);
    // A search stopped early may have no line yet: play the best root move.
    if (line.moves[0] == NoMove && searchContext.rootMoves.count > 0) {
        line.moves[0] = searchContext.rootMoves.bestMove;
        // Ends the line after its single move, so the code below prints no ponder move.
        line.moves[1] = NoMove;
    }
    const bool interfaceWaits = (startedPondering && pondering) || infinite;
    if (interfaceWaits && !searchContext.stopFlag) WaitForStopOrPonderhit();

    if (line.moves[0] == NoMove) {
        // The null move of the protocol, sent when there is no move to play, as in mate or
        // stalemate.
        std::printf("bestmove 0000\n");
        return;
    }
    // Room for four square characters, a promotion letter and the terminator, as in "e7e8q".
    char best[6], reply[6];
    FormatMove(line.moves[0], best);
    if (line.moves[1] != NoMove) {
        FormatMove(line.moves[1], reply);
        std::printf("bestmove %s ponder %s\n", best, reply);
    } else {
        std::printf("bestmove %s\n", best);
    }
}

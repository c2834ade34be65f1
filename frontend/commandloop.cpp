/*
 * Reads commands line by line from standard input and runs each against one position that lives as
 * long as the loop. Every line first passes through the prescan, which may switch check options,
 * and then its first word is looked up in a table of handlers. Most handlers only pass the rest of
 * the line, the position or a global table on to the code that does the work. Output mode, engine
 * parameters, history and transposition tables are globals, so what one command changes is still
 * in force for the next.
 */
#include "frontend/commandloop.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/fen.h"
#include "board/positioncommand.h"
#include "book/bookbuild.h"
#include "book/transforms.h"
#include "common/outputmode.h"
#include "common/textio.h"
#include "frontend/console.h"
#include "frontend/go.h"
#include "frontend/options.h"
#include "frontend/optiontable.h"
#include "frontend/perft.h"
#include "frontend/setoption.h"
#include "search/context.h"
#include "search/history.h"
#include "search/transtable.h"

namespace {

using CommandHandler = void (*)(Position* current, const char* rest);

// The mode is switched before anything is printed, and "uciok" comes last because it tells the
// interface that the option list is complete.
void CommandUci(Position*, const char*) {
    outputMode = OutputProtocol;
    PrintIdentification();
    PrintOptions();
    std::printf("uciok\n");
}

void CommandSetOption(Position*, const char* rest) { HandleSetOption(rest); }

void CommandTxt(Position*, const char*) { outputMode = OutputTable; }
void CommandIsReady(Position*, const char*) { std::printf("readyok\n"); }
void CommandPosition(Position* current, const char* rest) { HandlePosition(current, rest); }
void CommandStep(Position* current, const char* rest) { ApplyMoveList(current, rest); }
[[noreturn]] void CommandQuit(Position*, const char*) { std::exit(0); }
// Only the history tables are emptied here; this handler leaves the transposition table and the
// current position alone.
void CommandUciNewGame(Position*, const char*) { ClearHistoryTables(&historyTables); }
void CommandGo(Position* current, const char* rest) { HandleGo(current, rest); }
void CommandPrint(Position* current, const char*) { PrintBoard(current); }
void CommandEval(Position* current, const char*) { PrintEvaluation(current); }
void CommandSignature(Position*, const char*) { PrintSignature(); }

// The number that follows a command word (0 when missing).
int32_t NumberArgument(const char* rest) {
    // With no number after the command the token is empty and the result is 0, so a bare "perft"
    // asks for depth 0.
    char word[160];
    ReadToken(rest, word, sizeof word);
    return ParseNumber(word);
}

void CommandBench(Position*, const char* rest) { RunBench(NumberArgument(rest)); }
void CommandSplit(Position*, const char*) { TransformTextFile("dense.txt", "loose.txt", TransformSplit); }
void CommandQuotes(Position*, const char*) { TransformTextFile("noquote.txt", "quote.txt", TransformQuotes); }
void CommandFeedBook(Position* current, const char* rest) { RunFeedBook(&bookStore, current, NumberArgument(rest)); }
void CommandBookDoctor(Position* current, const char*) { RunBookDoctor(&bookStore, current); }
void CommandPerft(Position* current, const char* rest) { RunPerft(current, NumberArgument(rest)); }
void CommandDivide(Position* current, const char* rest) { RunDivide(current, NumberArgument(rest)); }

struct Command {
    const char* word;
    CommandHandler handler;
};

// A handler can be reached only through a row here. The words all differ, so the order of the rows
// does not affect which one runs.
const Command commands[] = {
    {"uci", CommandUci},
    {"txt", CommandTxt},
    {"isready", CommandIsReady},
    {"setoption", CommandSetOption},
    {"position", CommandPosition},
    {"ucinewgame", CommandUciNewGame},
    {"go", CommandGo},
    {"step", CommandStep},
    {"split", CommandSplit},
    {"quotes", CommandQuotes},
    {"feedbook", CommandFeedBook},
    {"bookdoctor", CommandBookDoctor},
    {"print", CommandPrint},
    {"eval", CommandEval},
    {"signature", CommandSignature},
    {"bench", CommandBench},
    {"perft", CommandPerft},
    {"divide", CommandDivide},
    {"quit", CommandQuit},
};

}  // namespace

// The state is worked out once per line, so every check option named in it gets the same one. For
// example, "setoption name UseBook value true" contains the phrase built for UseBook as well as
// "value true" and stores 1; with "value false" it stores 0.
void PrescanCheckOptions(const char* line) {
    const bool on = std::strstr(line, "value true") != nullptr;
    for (const OptionRow& option : optionTable) {
        if (option.kind != OptionKind::Check) continue;
        // The longest check name, UCI_LimitStrength, gives a phrase of 15 + 17 + 6 = 38
        // characters, well within the buffer. A much longer name would be cut by snprintf and then
        // match on its shortened phrase.
        char phrase[80];
        std::snprintf(phrase, sizeof phrase, "setoption name %s value", option.name);
        if (std::strstr(line, phrase)) *option.field = on ? 1 : 0;
    }
}

void ExecuteCommandLine(Position* current, const char* line) {
    char word[160];
    const char* rest = ReadToken(line, word, sizeof word);
    // This runs before the dispatch and whatever the first word is, so a handler already sees the
    // new option values. Check options depend on it, since their table rows are marked as switched
    // by the prescan only.
    PrescanCheckOptions(line);
    for (const Command& c : commands)
        if (WordIs(word, c.word)) {
            // The handler gets the text after the command word. A line whose first word matches no
            // row falls out of the loop without any reply.
            c.handler(current, rest);
            return;
        }
}

void RunCommandLoop() {
    std::setvbuf(stdin, nullptr, _IONBF, 0);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    static Position current;
    // With a position set up before the first line is read, "go", "print" or "step" work even when
    // no "position" command came first.
    SetPositionFromFen(&current, StartPositionFen);
    // The size agrees with the default of 16 that the option table lists for Hash; change both
    // together.
    AllocateTransTable(&transTable, 16);
    static char line[4096];
    for (;;) {
        ReadInputLine(line, sizeof line);
        ExecuteCommandLine(&current, line);
        // A "quit" that arrived while the command searched: its reply is out.
        if (searchContext.quitFlag) std::exit(0);
    }
}

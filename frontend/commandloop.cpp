#include "frontend/commandloop.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/fen.h"
#include "board/keys.h"
#include "eval/params.h"
#include "frontend/textio.h"

int32_t outputMode = OutputTable;

namespace {

using CommandHandler = void (*)(Position* current, const char* rest);

void CommandUci(Position*, const char*) {
    outputMode = OutputProtocol;
    std::printf("id name Velkor 1.0");
    std::printf("%d\n", 0);
    std::printf("id author the Velkor developers\n");
    std::printf("uciok\n");
}

void CommandTxt(Position*, const char*) { outputMode = OutputTable; }
void CommandIsReady(Position*, const char*) { std::printf("readyok\n"); }
void CommandPosition(Position* current, const char* rest) { HandlePosition(current, rest); }
void CommandStep(Position* current, const char* rest) { ApplyMoveList(current, rest); }
[[noreturn]] void CommandQuit(Position*, const char*) { std::exit(0); }

struct Command {
    const char* word;
    CommandHandler handler;
};

const Command commands[] = {
    {"uci", CommandUci},           {"txt", CommandTxt},   {"isready", CommandIsReady},
    {"position", CommandPosition}, {"step", CommandStep}, {"quit", CommandQuit},
};

}  // namespace

void PrescanCheckOptions(const char* line) {
    static const struct {
        const char* phrase;
        int32_t EngineSettings::*field;
    } phrases[] = {
        {"setoption name UCI_LimitStrength value", &EngineSettings::limitStrength},
        {"setoption name Analyse value", &EngineSettings::analyse},
        {"setoption name UseBook value", &EngineSettings::useBook},
        {"setoption name PositionLearning value", &EngineSettings::positionLearning},
        {"setoption name Verbose value", &EngineSettings::verbose},
    };
    const bool on = std::strstr(line, "value true") != nullptr;
    for (const auto& p : phrases)
        if (std::strstr(line, p.phrase)) engineParameters.*p.field = on ? 1 : 0;
}

void ExecuteCommandLine(Position* current, const char* line) {
    char word[160];
    const char* rest = ReadToken(line, word, sizeof word);
    PrescanCheckOptions(line);
    for (const Command& c : commands)
        if (WordIs(word, c.word)) {
            c.handler(current, rest);
            return;
        }
}

void StartUp() {
    outputMode = OutputTable;
    InitEngineTables();
}

void RunCommandLoop() {
    std::setvbuf(stdin, nullptr, _IONBF, 0);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    static Position current;
    SetPositionFromFen(&current, StartPositionFen);
    static char line[4096];
    for (;;) {
        ReadInputLine(line, sizeof line);
        ExecuteCommandLine(&current, line);
    }
}

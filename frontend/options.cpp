/*
 * Tells the interface the engine's name and options, and loads the value lists behind some of them
 * from a text file. ReadConfigFile stores the user mode and three lists in engineParameters;
 * PrintOptions then chooses its options by that mode and prints the lists as they stand. The file
 * therefore has to be read before the options are printed.
 */
#include "frontend/options.h"

#include <cstdio>
#include <cstring>

#include "common/textio.h"
#include "eval/params.h"

namespace {

void CopyList(char* field, const char* text) {
    // A text of 511 characters or more is cut, and strncpy then writes no terminator, hence the
    // explicit one. The field must hold at least 512 bytes.
    std::strncpy(field, text, 511);
    field[511] = '\0';
}

}  // namespace

void PrintIdentification() {
    std::printf("id name Velkor 1.0");
    // Continues the line begun above, so the name reads "Velkor 1.00".
    std::printf("%d\n", 0);
    std::printf("id author the Velkor developers\n");
}

void PrintOptions() {
    // Numbers taken from here are the current values, so a parameter changed earlier is announced
    // as the new default.
    const EngineParameters& p = engineParameters;
    // Mode 1 offers the numeric tuning options, mode 0 the ready-made strengths and styles; the
    // options after both blocks appear in either mode.
    if (p.userMode == 1) {
        std::printf("option name Queen type spin default %d min 0 max 1200\n", p.pieceValue[Queen]);
        std::printf("option name Rook type spin default %d min 0 max 1200\n", p.pieceValue[Rook]);
        std::printf("option name Bishop type spin default %d min 0 max 1200\n", p.pieceValue[Bishop]);
        std::printf("option name Knight type spin default %d min 0 max 1200\n", p.pieceValue[Knight]);
        std::printf("option name BishPair type spin default %d min 0 max 100\n", p.bishopPair);
        std::printf("option name OwnMobility type spin default %d min 0 max 300\n", p.ownMobility);
        std::printf("option name OppMobility type spin default %d min 0 max 300\n", p.oppMobility);
        std::printf("option name OwnAttack type spin default %d min 0 max 300\n", p.ownAttack);
        std::printf("option name OppAttack type spin default %d min 0 max 300\n", p.oppAttack);
        std::printf("option name LMRbase type spin default %d min 1 max 100\n", p.lmrBase);
        std::printf("option name LMRstep type spin default %d min 0 max 100\n", p.lmrStep);
        std::printf("option name FutilityDepth type spin default %d min 0 max 8\n", p.futilityDepth);
        std::printf("option name FutilityBase type spin default %d min 0 max 1000\n", p.futilityBase);
        std::printf("option name FutilityStep type spin default %d min 0 max 100\n", p.futilityStep);
        std::printf("option name UCI_Elo type spin default %d min 600 max 2600\n", p.elo);
        std::printf("option name UCI_LimitStrength type check default false\n");
    }
    if (p.userMode == 0) {
        std::printf("option name Strength type combo");
        // The list already has the protocol's " var x var y" form, with a leading space in the
        // built-in lists, so it is printed directly after "combo".
        std::printf("%s", p.strengthValues);
        std::printf(" default GM\n");
        std::printf("option name Style type combo");
        std::printf("%s", p.styleValues);
        std::printf(" default Velkor\n");
    }
    std::printf("option name Book type combo");
    std::printf("%s", p.bookValues);
    std::printf(" default tournament\n");
    // The defaults from here on are fixed text and do not follow the parameters; a changed start
    // value must be changed here as well.
    std::printf("option name Verbose type check default false\n");
    std::printf("option name Analyse type check default false\n");
    std::printf("option name UseBook type check default true\n");
    std::printf("option name PositionLearning type check default false\n");
    std::printf("option name Hash type spin default 16 min 1 max 4096\n");
    std::printf("option name Clear Hash type button\n");
}

void ReadConfigFile(const char* fileName) {
    EngineParameters& p = engineParameters;
    FILE* file = std::fopen(fileName, "r");
    if (!file) {
        p.userMode = 1;
        CopyList(p.bookValues,
                 " var active var broad var classic var hypermodern var gambit var normal var velkor var tournament");
        CopyList(p.styleValues, " var velkor");
        CopyList(p.strengthValues, " var GM");
        return;
    }
    char line[512];
    // A line may have at most 511 characters including its end; fgets would deliver a longer one
    // in pieces, each handled as a line of its own.
    while (std::fgets(line, sizeof line, file)) {
        // The line end, "\n" or "\r\n", is not part of a value list.
        char* end = std::strchr(line, '\n');
        if (end) {
            *end = '\0';
            // The test against the line start keeps an empty line from reading the byte before the
            // buffer.
            if (end > line && end[-1] == '\r') end[-1] = '\0';
        }
        // A semicolon marks a comment only in the first column.
        if (line[0] == ';') continue;
        // Found anywhere in the line, and a later mode line overrides an earlier one.
        if (std::strstr(line, "user normal")) {
            p.userMode = 0;
            continue;
        }
        if (std::strstr(line, "user power")) {
            p.userMode = 1;
            continue;
        }
        // As large as the line buffer, so even a line that is one long word fits.
        char word[512];
        const char* rest = ReadToken(line, word, sizeof word);
        // A keyword that never appears leaves its list unchanged; one that appears twice keeps the
        // last value.
        if (WordIs(word, "bookstyle")) {
            CopyList(p.bookValues, rest);
        } else if (WordIs(word, "playstrength")) {
            CopyList(p.strengthValues, rest);
        } else if (WordIs(word, "playstyle")) {
            CopyList(p.styleValues, rest);
        }
    }
    std::fclose(file);
}

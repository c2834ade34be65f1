/*
 * Turns the text after a setoption command into a change of engine state: a field of
 * engineParameters, the transposition table or the book. HandleSetOption splits the text into a
 * name and a value and picks the target by exact, case-sensitive name. Strength and Style go on to
 * ReplayOptionFile, which feeds the setoption lines of a file back into HandleSetOption, so the
 * two call each other, and a small stack of file names bounds that recursion.
 */
#include "frontend/setoption.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "book/bookstore.h"
#include "book/guidebook.h"
#include "common/textio.h"
#include "eval/params.h"
#include "search/transtable.h"

namespace {

constexpr size_t FieldCapacity = 80;  // option name and value: 79 characters
constexpr int32_t MaxReplayNesting = 4;

// A value may name a file only when it is a plain name: 1 to 31 letters,
// digits, "_" and "-". Anything else (a path, "..") opens nothing.
bool IsPlainFileName(const std::string& value) {
    if (value.empty() || value.size() > 31) return false;
    for (char c : value)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

void StoreName(char* field, const std::string& value) {
    // A value of 32 characters or more leaves the field as it was; size + 1 takes the closing zero
    // along, so 31 characters need 32 bytes.
    if (value.size() < 32) std::memcpy(field, value.c_str(), value.size() + 1);
}

// Names of the files being replayed, outermost first; entries from replayDepth on are leftovers.
std::string replaying[MaxReplayNesting];
int32_t replayDepth = 0;

void ReplayPersonality(const std::string& value) {
    if (IsPlainFileName(value)) ReplayOptionFile(("personalities/" + value + ".txt").c_str());
}

}  // namespace

void HandleSetOption(const char* text) {
    char word[FieldCapacity];
    text = ReadToken(text, word, sizeof word);  // normally "name"
    std::string name, value;
    bool hasValue = false;
    for (;;) {
        while (*text == ' ') ++text;
        const char* start = text;
        text = ReadToken(text, word, sizeof word);
        if (!word[0]) break;
        if (static_cast<size_t>(text - start) >= FieldCapacity) return;  // a word longer than its field
        // Only the first "value" separates; a second one becomes part of the value text.
        if (!hasValue && WordIs(word, "value")) {
            hasValue = true;
            continue;
        }
        std::string& field = hasValue ? value : name;
        // Words are joined by one space, so a name typed with several spaces between its words
        // still matches.
        if (!field.empty()) field += ' ';
        field += word;
        if (field.size() >= FieldCapacity) return;  // longer than the field: the line does nothing
    }

    EngineParameters& p = engineParameters;
    // This option needs no value, so it is handled before the hasValue test.
    if (name == "Clear Hash") {
        ClearTransTable(&transTable);
        return;
    }
    if (!hasValue) return;
    const int32_t number = ParseNumber(value.c_str());
    if (name == "Queen") {
        p.pieceValue[Queen] = number;
    } else if (name == "Rook") {
        p.pieceValue[Rook] = number;
    } else if (name == "Bishop") {
        p.pieceValue[Bishop] = number;
    } else if (name == "Knight") {
        p.pieceValue[Knight] = number;
    } else if (name == "BishPair") {
        p.bishopPair = number;
    } else if (name == "OwnMobility") {
        p.ownMobility = number;
    } else if (name == "OppMobility") {
        p.oppMobility = number;
    } else if (name == "OwnAttack") {
        p.ownAttack = number;
    } else if (name == "OppAttack") {
        p.oppAttack = number;
    } else if (name == "LMRbase") {
        p.lmrBase = number;
    } else if (name == "LMRstep") {
        p.lmrStep = number;
    } else if (name == "FutilityDepth") {
        p.futilityDepth = number;
    } else if (name == "FutilityBase") {
        p.futilityBase = number;
    } else if (name == "FutilityStep") {
        p.futilityStep = number;
    } else if (name == "UCI_Elo") {
        // Clamped to 600..2600, so 3000 is stored as 2600.
        p.elo = number < 600 ? 600 : number > 2600 ? 2600 : number;
        if (p.userMode == 0) p.limitStrength = 1;
    } else if (name == "Hash") {
        AllocateTransTable(&transTable, number);
    } else if (name == "Strength") {
        ReplayPersonality(value);
        // Stored after the replay, so this name replaces one that the replayed file has set.
        StoreName(p.strengthName, value);
    } else if (name == "Style") {
        ReplayPersonality(value);
        StoreName(p.styleName, value);
    } else if (name == "Book") {
        if (IsPlainFileName(value)) {
            static Position scratch;
            LoadGuideFile(&bookStore, &scratch, ("books/" + value + ".txt").c_str(), 2);
        }
    }
}

void ReplayOptionFile(const char* fileName) {
    // A file never replays itself, directly or through others, and replays nest
    // only a few levels.
    if (replayDepth >= MaxReplayNesting) return;
    for (int32_t i = 0; i < replayDepth; ++i)
        if (replaying[i] == fileName) return;
    FILE* file = std::fopen(fileName, "r");
    if (!file) return;
    // The early returns all come before this push, so each push meets its pop at the end.
    replaying[replayDepth++] = fileName;
    char line[256];
    while (std::fgets(line, sizeof line, file)) {
        // The line end is removed so that names and text values in last place work.
        char* end = std::strchr(line, '\n');
        if (end) {
            *end = '\0';
            // The end > line test keeps an empty line from reading the byte before the buffer.
            if (end > line && end[-1] == '\r') end[-1] = '\0';
        }
        char word[80];
        const char* rest = ReadToken(line, word, sizeof word);
        if (WordIs(word, "setoption")) HandleSetOption(rest);
    }
    std::fclose(file);
    --replayDepth;
}

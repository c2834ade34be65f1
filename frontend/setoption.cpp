#include "frontend/setoption.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "book/bookstore.h"
#include "book/guidebook.h"
#include "common/textio.h"
#include "eval/params.h"
#include "frontend/optiontable.h"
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

const OptionRow* FindOption(const std::string& name) {
    for (const OptionRow& option : optionTable)
        if (name == option.name) return &option;
    return nullptr;
}

void ApplyOption(const OptionRow& option, const std::string& value) {
    const int32_t number = ParseNumber(value.c_str());
    switch (option.effect) {
        case OptionEffect::StoreNumber:
            *option.field = number;
            break;
        case OptionEffect::StoreElo:
            // The weakening is scaled for the listed Elo range only (noise and
            // dropped moves grow as the Elo falls), so this one value is held to it.
            *option.field = std::clamp(number, option.min, option.max);
            if (engineParameters.userMode == 0) engineParameters.limitStrength = 1;
            break;
        case OptionEffect::PrescanOnly:
            break;
        case OptionEffect::ResizeHash:
            AllocateTransTable(&transTable, number);
            break;
        case OptionEffect::ClearHash:
            ClearTransTable(&transTable);
            break;
        case OptionEffect::ReplayPersonality:
            // The replay comes first, so the outer name wins over one set inside the file.
            if (IsPlainFileName(value)) ReplayOptionFile(("personalities/" + value + ".txt").c_str());
            StoreName(option.chosenName, value);
            break;
        case OptionEffect::LoadBook:
            if (IsPlainFileName(value)) {
                static Position scratch;
                LoadGuideFile(&bookStore, &scratch, ("books/" + value + ".txt").c_str(), 2);
            }
            break;
    }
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
        if (!hasValue && WordIs(word, "value")) {
            hasValue = true;
            continue;
        }
        std::string& field = hasValue ? value : name;
        if (!field.empty()) field += ' ';
        field += word;
        if (field.size() >= FieldCapacity) return;  // longer than the field: the line does nothing
    }

    const OptionRow* option = FindOption(name);
    if (!option) return;
    if (!hasValue && option->kind != OptionKind::Button) return;  // only a button acts without a value
    ApplyOption(*option, value);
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

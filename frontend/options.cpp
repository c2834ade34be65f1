/*
 * Prints the engine's identification and option list, and reads the configuration file that shapes
 * that list. The file sets the user mode, which decides the rows shown, and the value lists that
 * the combo options print. Both live in the global engine parameters, so the file has to be read
 * before the options are printed.
 */
#include "frontend/options.h"

#include <cstdio>
#include <cstring>

#include "common/textio.h"
#include "eval/params.h"
#include "frontend/optiontable.h"

namespace {

// The field must have room for 512 bytes. strncpy writes no terminator when the text has 511
// characters or more, so the last byte is set by hand.
void CopyList(char* field, const char* text) {
    std::strncpy(field, text, 511);
    field[511] = '\0';
}

// userMode: 0 normal user, 1 power user.
bool IsListed(const OptionRow& option, int32_t userMode) {
    switch (option.listedFor) {
        case ListedFor::PowerUser:
            return userMode == 1;
        case ListedFor::NormalUser:
            return userMode == 0;
        case ListedFor::Everyone:
            return true;
    }
    return false;
}

void PrintOptionLine(const OptionRow& option) {
    std::printf("option name %s type ", option.name);
    switch (option.kind) {
        case OptionKind::Spin:
            // A spin option with a field lists its present value as the default, so a changed
            // setting shows up at the next "uci". Hash has no field and prints its fixed text:
            // "spin default 16 min 1 max 4096".
            if (option.field)
                std::printf("spin default %d", *option.field);
            else
                std::printf("spin default %s", option.fixedDefault);
            std::printf(" min %d max %d\n", option.min, option.max);
            break;
        case OptionKind::Check:
            std::printf("check default %s\n", option.fixedDefault);
            break;
        case OptionKind::Combo:
            // The value list is printed verbatim, "%" signs and all.
            std::printf("combo%s default %s\n", option.valueList, option.fixedDefault);
            break;
        case OptionKind::Button:
            std::printf("button\n");
            break;
    }
}

}  // namespace

void PrintIdentification() {
    // "1.0" then the number 0 reads "Velkor 1.00", the name interfaces know the engine by: keep both pieces.
    std::printf("id name Velkor 1.0");
    std::printf("%d\n", 0);
    std::printf("id author the Velkor developers\n");
}

void PrintOptions() {
    for (const OptionRow& option : optionTable)
        if (IsListed(option, engineParameters.userMode)) PrintOptionLine(option);
}

void ReadConfigFile(const char* fileName) {
    EngineParameters& p = engineParameters;
    FILE* file = std::fopen(fileName, "r");
    if (!file) {
        p.userMode = 1;
        // The built-in lists begin with a space because the option line prints them directly after
        // "combo": " var GM" becomes "combo var GM default GM".
        CopyList(p.bookValues,
                 " var active var broad var classic var hypermodern var gambit var normal var velkor var tournament");
        CopyList(p.styleValues, " var velkor");
        CopyList(p.strengthValues, " var GM");
        return;
    }
    // As large as the list fields, so whatever one read delivers fits into them uncut.
    char line[512];
    while (std::fgets(line, sizeof line, file)) {
        // The line end, "\n" or "\r\n", is not part of a value list.
        char* end = std::strchr(line, '\n');
        if (end) {
            *end = '\0';
            // On an empty line the newline is the first character, and end[-1] would lie before
            // the array; the first test prevents that.
            if (end > line && end[-1] == '\r') end[-1] = '\0';
        }
        // Tested before the mode phrases, so "; user power" stays a comment and changes nothing.
        if (line[0] == ';') continue;
        // The phrase counts anywhere in the line, and such a line is not read as a value list. If
        // several lines set the mode, the last one wins.
        if (std::strstr(line, "user normal")) {
            p.userMode = 0;
            continue;
        }
        if (std::strstr(line, "user power")) {
            p.userMode = 1;
            continue;
        }
        char word[512];
        const char* rest = ReadToken(line, word, sizeof word);
        // A line starting with any other word is ignored, and a list the file does not name keeps
        // the contents it had.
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

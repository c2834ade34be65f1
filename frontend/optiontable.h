// The engine's options, one row each, in the order that "uci" lists them. The
// option list, the setoption command and the command loop's prescan of the
// check options all read this table.
#pragma once

#include <cstdint>

#include "eval/params.h"

enum class OptionKind { Spin, Check, Combo, Button };

// The user mode (chosen by the configuration file) whose option list shows the
// option. Every option can be set in either mode.
enum class ListedFor { PowerUser, NormalUser, Everyone };

// What a setoption line for the option does with its value.
enum class OptionEffect {
    StoreNumber,        // the value, read as a number, goes into the field
    StoreElo,           // the same, held within min..max; in normal-user mode it also limits the strength
    PrescanOnly,        // a check option: only the command loop's prescan switches it
    ResizeHash,         // a new, empty transposition table of that many megabytes
    ClearHash,          // empties the transposition table; needs no value
    ReplayPersonality,  // replays personalities/<value>.txt, then keeps the value as the chosen name
    LoadBook,           // loads books/<value>.txt as the guide book
};

struct OptionRow {
    const char* name;
    OptionKind kind;
    ListedFor listedFor;
    OptionEffect effect;
    int32_t* field;            // spin: the value set, listed as the default; check: switched by the prescan
    const char* fixedDefault;  // the default listed when no field is: check, combo and Hash
    int32_t min, max;          // spin: the limits listed (only UCI_Elo holds its value to them)
    const char* valueList;     // combo: the values from the configuration file, listed verbatim
    char* chosenName;          // Strength and Style: the last value set (up to 31 characters)
};

constexpr OptionRow SpinOption(const char* name, ListedFor listedFor, int32_t* field, int32_t min, int32_t max,
                               OptionEffect effect = OptionEffect::StoreNumber) {
    return {name, OptionKind::Spin, listedFor, effect, field, nullptr, min, max, nullptr, nullptr};
}

// A spin option that acts instead of storing: the list shows a fixed default.
constexpr OptionRow ActionSpinOption(const char* name, ListedFor listedFor, const char* fixedDefault, int32_t min,
                                     int32_t max, OptionEffect effect) {
    return {name, OptionKind::Spin, listedFor, effect, nullptr, fixedDefault, min, max, nullptr, nullptr};
}

// The list shows a check option's default, never its current state.
constexpr OptionRow CheckOption(const char* name, ListedFor listedFor, int32_t* field, const char* fixedDefault) {
    return {name, OptionKind::Check, listedFor, OptionEffect::PrescanOnly, field, fixedDefault, 0, 0, nullptr, nullptr};
}

constexpr OptionRow ComboOption(const char* name, ListedFor listedFor, const char* valueList, const char* fixedDefault,
                                OptionEffect effect, char* chosenName = nullptr) {
    return {name, OptionKind::Combo, listedFor, effect, nullptr, fixedDefault, 0, 0, valueList, chosenName};
}

constexpr OptionRow ButtonOption(const char* name, ListedFor listedFor, OptionEffect effect) {
    return {name, OptionKind::Button, listedFor, effect, nullptr, nullptr, 0, 0, nullptr, nullptr};
}

inline constexpr OptionRow optionTable[] = {
    SpinOption("Queen", ListedFor::PowerUser, &engineParameters.pieceValue[Queen], 0, 1200),
    SpinOption("Rook", ListedFor::PowerUser, &engineParameters.pieceValue[Rook], 0, 1200),
    SpinOption("Bishop", ListedFor::PowerUser, &engineParameters.pieceValue[Bishop], 0, 1200),
    SpinOption("Knight", ListedFor::PowerUser, &engineParameters.pieceValue[Knight], 0, 1200),
    SpinOption("BishPair", ListedFor::PowerUser, &engineParameters.bishopPair, 0, 100),
    SpinOption("OwnMobility", ListedFor::PowerUser, &engineParameters.ownMobility, 0, 300),
    SpinOption("OppMobility", ListedFor::PowerUser, &engineParameters.oppMobility, 0, 300),
    SpinOption("OwnAttack", ListedFor::PowerUser, &engineParameters.ownAttack, 0, 300),
    SpinOption("OppAttack", ListedFor::PowerUser, &engineParameters.oppAttack, 0, 300),
    SpinOption("LMRbase", ListedFor::PowerUser, &engineParameters.lmrBase, 1, 100),
    SpinOption("LMRstep", ListedFor::PowerUser, &engineParameters.lmrStep, 0, 100),
    SpinOption("FutilityDepth", ListedFor::PowerUser, &engineParameters.futilityDepth, 0, 8),
    SpinOption("FutilityBase", ListedFor::PowerUser, &engineParameters.futilityBase, 0, 1000),
    SpinOption("FutilityStep", ListedFor::PowerUser, &engineParameters.futilityStep, 0, 100),
    SpinOption("UCI_Elo", ListedFor::PowerUser, &engineParameters.elo, 600, 2600, OptionEffect::StoreElo),
    CheckOption("UCI_LimitStrength", ListedFor::PowerUser, &engineParameters.limitStrength, "false"),
    ComboOption("Strength", ListedFor::NormalUser, engineParameters.strengthValues, "GM",
                OptionEffect::ReplayPersonality, engineParameters.strengthName),
    // The default is written "Velkor" while the built-in list holds "velkor":
    // both are listed as they stand.
    ComboOption("Style", ListedFor::NormalUser, engineParameters.styleValues, "Velkor",
                OptionEffect::ReplayPersonality, engineParameters.styleName),
    ComboOption("Book", ListedFor::Everyone, engineParameters.bookValues, "tournament", OptionEffect::LoadBook),
    CheckOption("Verbose", ListedFor::Everyone, &engineParameters.verbose, "false"),
    CheckOption("Analyse", ListedFor::Everyone, &engineParameters.analyse, "false"),
    CheckOption("UseBook", ListedFor::Everyone, &engineParameters.useBook, "true"),
    CheckOption("PositionLearning", ListedFor::Everyone, &engineParameters.positionLearning, "false"),
    ActionSpinOption("Hash", ListedFor::Everyone, "16", 1, 4096, OptionEffect::ResizeHash),
    ButtonOption("Clear Hash", ListedFor::Everyone, OptionEffect::ClearHash),
};

// What each setoption line does to the settings, in process: the whole line as
// the command loop runs it (the check-option prescan included), the replay of
// personality files, and the transposition-table options.
#include "frontend/setoption.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "eval/params.h"
#include "frontend/commandloop.h"
#include "search/transtable.h"

namespace {

using Change = void (*)(EngineParameters&);

struct SetOptionCase {
    int32_t userMode;
    std::string line;
    Change expected;  // applied to a copy of the settings from before the line
};

void Nothing(EngineParameters&) {}

// Every case starts from the defaults and must change exactly what it expects,
// nothing else in the record.
class SetOption : public ::testing::Test {
protected:
    void SetUp() override { saved_ = engineParameters; }
    void TearDown() override {
        engineParameters = saved_;
        AllocateTransTable(&transTable, 16);
    }

    void Expect(const SetOptionCase& c, void (*run)(const char*)) {
        engineParameters = saved_;
        engineParameters.userMode = c.userMode;
        EngineParameters expected = engineParameters;
        c.expected(expected);
        run(c.line.c_str());
        EXPECT_EQ(std::memcmp(&engineParameters, &expected, sizeof expected), 0)
            << "user mode " << c.userMode << ": " << c.line;
    }

    EngineParameters saved_;
};

void RunLine(const char* line) {
    Position unused;
    ExecuteCommandLine(&unused, line);
}

void RunHandler(const char* line) {
    // HandleSetOption sees what follows the word "setoption".
    const char* rest = std::strstr(line, "setoption");
    HandleSetOption(rest ? rest + std::strlen("setoption") : line);
}

const std::string LongWord(80, 'Q');  // one character more than a name or value holds

}  // namespace

TEST_F(SetOption, EachLineChangesExactlyItsSetting) {
    const SetOptionCase cases[] = {
        // Every spin option writes its own field, in either user mode.
        {1, "setoption name Queen value 1000", [](EngineParameters& p) { p.pieceValue[Queen] = 1000; }},
        {1, "setoption name Rook value 510", [](EngineParameters& p) { p.pieceValue[Rook] = 510; }},
        {1, "setoption name Bishop value 340", [](EngineParameters& p) { p.pieceValue[Bishop] = 340; }},
        {1, "setoption name Knight value 330", [](EngineParameters& p) { p.pieceValue[Knight] = 330; }},
        {1, "setoption name BishPair value 41", [](EngineParameters& p) { p.bishopPair = 41; }},
        {1, "setoption name OwnMobility value 42", [](EngineParameters& p) { p.ownMobility = 42; }},
        {1, "setoption name OppMobility value 43", [](EngineParameters& p) { p.oppMobility = 43; }},
        {1, "setoption name OwnAttack value 44", [](EngineParameters& p) { p.ownAttack = 44; }},
        {1, "setoption name OppAttack value 45", [](EngineParameters& p) { p.oppAttack = 45; }},
        {1, "setoption name LMRbase value 46", [](EngineParameters& p) { p.lmrBase = 46; }},
        {1, "setoption name LMRstep value 47", [](EngineParameters& p) { p.lmrStep = 47; }},
        {1, "setoption name FutilityDepth value 7", [](EngineParameters& p) { p.futilityDepth = 7; }},
        {1, "setoption name FutilityBase value 48", [](EngineParameters& p) { p.futilityBase = 48; }},
        {1, "setoption name FutilityStep value 49", [](EngineParameters& p) { p.futilityStep = 49; }},
        {0, "setoption name Queen value 900", [](EngineParameters& p) { p.pieceValue[Queen] = 900; }},
        // Numbers: beyond the announced limits, signs, junk, an empty value.
        {1, "setoption name Queen value 5000", [](EngineParameters& p) { p.pieceValue[Queen] = 5000; }},
        {1, "setoption name LMRbase value -3", [](EngineParameters& p) { p.lmrBase = -3; }},
        {1, "setoption name Queen value 12x", [](EngineParameters& p) { p.pieceValue[Queen] = 12; }},
        {1, "setoption name Queen value abc", [](EngineParameters& p) { p.pieceValue[Queen] = 0; }},
        {1, "setoption name Queen value", [](EngineParameters& p) { p.pieceValue[Queen] = 0; }},
        {1, "setoption name Queen value 3 value 4", [](EngineParameters& p) { p.pieceValue[Queen] = 3; }},
        // Words: extra blanks, any first word, whole and case-sensitive names.
        {1, "setoption   name   Queen   value   77", [](EngineParameters& p) { p.pieceValue[Queen] = 77; }},
        {1, "setoption nom Queen value 78", [](EngineParameters& p) { p.pieceValue[Queen] = 78; }},
        {1, "setoption " + LongWord + " Queen value 79", [](EngineParameters& p) { p.pieceValue[Queen] = 79; }},
        {1, "setoption name queen value 3", Nothing},
        {1, "setoption name Queen2 value 3", Nothing},
        {1, "setoption name Queen", Nothing},
        {1, "setoption name", Nothing},
        {1, "setoption", Nothing},
        {1, "setoption name Foo value 1", Nothing},
        // A name or value longer than its 79 characters: the line does nothing.
        {1, "setoption name " + LongWord + " value 5", Nothing},
        {1, "setoption name Queen value 5" + std::string(80, '0'), Nothing},
        {1, "setoption name Queen value 5 " + std::string(38, 'a') + " " + std::string(38, 'b'),
         [](EngineParameters& p) { p.pieceValue[Queen] = 5; }},  // 79 characters
        {1, "setoption name Queen value 5 " + std::string(38, 'a') + " " + std::string(39, 'b'), Nothing},
        {1, "setoption name Queen value 6" + std::string(100, ' ') + "x",  // words are joined by one blank
         [](EngineParameters& p) { p.pieceValue[Queen] = 6; }},
        // UCI_Elo: held to 600..2600; a normal user's setting also limits the strength.
        {1, "setoption name UCI_Elo value 1800", [](EngineParameters& p) { p.elo = 1800; }},
        {0, "setoption name UCI_Elo value 1800",
         [](EngineParameters& p) {
             p.elo = 1800;
             p.limitStrength = 1;
         }},
        {1, "setoption name UCI_Elo value 100", [](EngineParameters& p) { p.elo = 600; }},
        {1, "setoption name UCI_Elo value 9000", [](EngineParameters& p) { p.elo = 2600; }},
        {0, "setoption name UCI_Elo", Nothing},
        // The five check options: "value true" anywhere in the line switches on,
        // anything else off; the phrase may stand after any command word.
        {1, "setoption name UCI_LimitStrength value true", [](EngineParameters& p) { p.limitStrength = 1; }},
        {1, "setoption name Analyse value true", [](EngineParameters& p) { p.analyse = 1; }},
        {1, "setoption name PositionLearning value true", [](EngineParameters& p) { p.positionLearning = 1; }},
        {1, "setoption name Verbose value true", [](EngineParameters& p) { p.verbose = 1; }},
        {1, "setoption name UseBook value false", [](EngineParameters& p) { p.useBook = 0; }},
        {1, "setoption name UseBook value TRUE", [](EngineParameters& p) { p.useBook = 0; }},
        {1, "setoption name UseBook value", [](EngineParameters& p) { p.useBook = 0; }},
        {1, "setoption name UseBook value true", Nothing},
        {1, "setoption name UseBook", Nothing},
        {1, "setoption name  Verbose value true", Nothing},  // the phrase is not in the line
        {1, "nonsense setoption name Verbose value yes, value true", [](EngineParameters& p) { p.verbose = 1; }},
        {1, "setoption name Verbose value true setoption name Analyse value false",
         [](EngineParameters& p) {
             p.verbose = 1;
             p.analyse = 1;
         }},
        // Strength and Style keep the name they were given (up to 31 characters);
        // Book changes no setting.
        {0, "setoption name Strength value Club", [](EngineParameters& p) { std::strcpy(p.strengthName, "Club"); }},
        {0, "setoption name Style value solid play",
         [](EngineParameters& p) { std::strcpy(p.styleName, "solid play"); }},
        {1, "setoption name Style value " + std::string(31, 's'),
         [](EngineParameters& p) { std::strcpy(p.styleName, std::string(31, 's').c_str()); }},
        {1, "setoption name Style value " + std::string(32, 's'), Nothing},
        {1, "setoption name Strength", Nothing},
        {1, "setoption name Book value nosuchbook", Nothing},
        {1, "setoption name Hash value 1", Nothing},
        {1, "setoption name Clear Hash", Nothing},
    };
    for (const SetOptionCase& c : cases) Expect(c, RunLine);
}

TEST_F(SetOption, TheHandlerAloneLeavesTheCheckOptionsAlone) {
    // Replayed lines reach only the handler, which knows no check option.
    const SetOptionCase cases[] = {
        {1, "setoption name UCI_LimitStrength value true", Nothing},
        {1, "setoption name Analyse value true", Nothing},
        {1, "setoption name UseBook value false", Nothing},
        {1, "setoption name PositionLearning value true", Nothing},
        {1, "setoption name Verbose value true", Nothing},
        {0, "setoption name UCI_Elo value 2000",
         [](EngineParameters& p) {
             p.elo = 2000;
             p.limitStrength = 1;
         }},
        {1, "setoption name Queen value 999", [](EngineParameters& p) { p.pieceValue[Queen] = 999; }},
    };
    for (const SetOptionCase& c : cases) Expect(c, RunHandler);
}

TEST_F(SetOption, HashReallocatesAndClearHashEmpties) {
    auto markTable = [] {
        transTable.entries[0].key = 0x1234;
        transTable.date = 7;
    };
    struct Case {
        std::string line;
        int32_t entryCount;  // afterwards
        bool emptied;
    } cases[] = {
        {"setoption name Hash value 2", 2 * 65536, true},
        {"setoption name Hash value 2", 2 * 65536, true},  // the same size: a new, empty table
        {"setoption name Hash value 3", 2 * 65536, true},  // a power of two, not above the request
        {"setoption name Hash value 0", 65536, true},
        {"setoption name Hash value -5", 65536, true},
        {"setoption name Hash value 4", 4 * 65536, true},
        {"setoption name Hash", 4 * 65536, false},  // no value: nothing happens
        {"setoption name Clear Hash", 4 * 65536, true},
        {"setoption name Clear   Hash value 1", 4 * 65536, true},  // a value is not needed, nor read
        {"setoption name Clear hash", 4 * 65536, false},
        {"setoption name Clear Hash value " + std::string(80, 'x'), 4 * 65536, false},  // over-long: nothing
    };
    for (const Case& c : cases) {
        markTable();
        RunLine(c.line.c_str());
        EXPECT_EQ(transTable.entryCount, c.entryCount) << c.line;
        EXPECT_EQ(transTable.entries[0].key == 0 && transTable.date == 0, c.emptied) << c.line;
    }
}

TEST_F(SetOption, PersonalityFilesReplayTheirSetoptionLines) {
    char dir[] = "/tmp/velkor-personality-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string file = std::string(dir) + "/mine.txt";
    FILE* out = std::fopen(file.c_str(), "w");
    ASSERT_NE(out, nullptr);
    std::fputs(
        "; a comment line\n"
        "setoption name Queen value 1111\r\n"
        "   setoption name Rook value 555\n"
        "Setoption name Bishop value 1\n"
        "setoption name UseBook value false\n"
        "setoption name Verbose value true\n"
        "setoption name Style value calm\n"
        "\n"
        "setoption name UCI_Elo value 1500",
        out);
    std::fclose(out);
    engineParameters.userMode = 0;
    EngineParameters expected = engineParameters;
    expected.pieceValue[Queen] = 1111;
    expected.pieceValue[Rook] = 555;
    std::strcpy(expected.styleName, "calm");
    expected.elo = 1500;
    expected.limitStrength = 1;
    ReplayOptionFile(file.c_str());
    EXPECT_EQ(std::memcmp(&engineParameters, &expected, sizeof expected), 0);
    // A file that cannot be opened changes nothing.
    ReplayOptionFile((std::string(dir) + "/missing.txt").c_str());
    EXPECT_EQ(std::memcmp(&engineParameters, &expected, sizeof expected), 0);
    std::remove(file.c_str());
    rmdir(dir);
}

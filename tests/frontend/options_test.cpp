// The option list, the configuration file, setoption and personality files,
// through the real binary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/engine_process.h"

namespace {

// The result runs up to and including "uciok". Output of earlier commands that nobody has read yet
// would come first and shift the indexes the tests use.
std::vector<std::string> UciLines(EngineProcess& engine) {
    engine.Send("uci");
    return engine.WaitForLine("uciok");
}

// Compared after WithoutAuthor, so Queen is at index 1 here but at index 2 in a raw transcript.
// PowerUserText below holds the same options as one text; a changed option has to be changed in
// both.
const std::vector<std::string> PowerUserList = {
    "id name Velkor 1.00",
    "option name Queen type spin default 975 min 0 max 1200",
    "option name Rook type spin default 500 min 0 max 1200",
    "option name Bishop type spin default 335 min 0 max 1200",
    "option name Knight type spin default 325 min 0 max 1200",
    "option name BishPair type spin default 50 min 0 max 100",
    "option name OwnMobility type spin default 110 min 0 max 300",
    "option name OppMobility type spin default 110 min 0 max 300",
    "option name OwnAttack type spin default 100 min 0 max 300",
    "option name OppAttack type spin default 100 min 0 max 300",
    "option name LMRbase type spin default 6 min 1 max 100",
    "option name LMRstep type spin default 4 min 0 max 100",
    "option name FutilityDepth type spin default 4 min 0 max 8",
    "option name FutilityBase type spin default 100 min 0 max 1000",
    "option name FutilityStep type spin default 20 min 0 max 100",
    "option name UCI_Elo type spin default 2600 min 600 max 2600",
    "option name UCI_LimitStrength type check default false",
    "option name Book type combo var active var broad var classic var hypermodern var gambit var normal var velkor var "
    "tournament default tournament",
    "option name Verbose type check default false",
    "option name Analyse type check default false",
    "option name UseBook type check default true",
    "option name PositionLearning type check default false",
    "option name Hash type spin default 16 min 1 max 4096",
    "option name Clear Hash type button",
    "uciok",
};

// The uci transcript without the author line (its text is ours to choose).
std::vector<std::string> WithoutAuthor(std::vector<std::string> lines) {
    // Only a second line with the author prefix is removed; any other transcript comes back as it
    // was. The vector is taken by value, so the caller's copy stays whole.
    if (lines.size() > 1 && lines[1].rfind("id author ", 0) == 0) lines.erase(lines.begin() + 1);
    return lines;
}

}  // namespace

TEST(Options, PowerUserListWithoutConfigurationFile) {
    EngineProcess engine;
    engine.Start();
    EXPECT_EQ(WithoutAuthor(UciLines(engine)), PowerUserList);
    // Spin options show their current values; check options keep their fixed texts.
    engine.Send("setoption name Queen value 1000");
    engine.Send("setoption name Verbose value true");
    auto lines = UciLines(engine);
    EXPECT_EQ(lines[2], "option name Queen type spin default 1000 min 0 max 1200");
    EXPECT_EQ(lines[19], "option name Verbose type check default false");
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

// A file that never asks for the power user gives the normal user, even without a "user" line, as
// the second case shows. That case also has a carriage return before its first line feed, which
// must not end up in the Strength line. In the third, the percent signs must come back literally,
// so configured text may not serve as a print format.
TEST(Options, ConfigurationFileChoosesTheUserModeAndLists) {
    struct Case {
        std::string ini;
        std::vector<std::string> expectedTail;  // lines after the identification
    } cases[] = {
        {"user normal\n",
         {"option name Strength type combo default GM", "option name Style type combo default Velkor",
          "option name Book type combo default tournament"}},
        {"playstrength var GM var IM var Club\r\nplaystyle var solid\n",
         {"option name Strength type combo var GM var IM var Club default GM",
          "option name Style type combo var solid default Velkor", "option name Book type combo default tournament"}},
        {"; user power is only mentioned in a comment\nbookstyle var %s%d%n var x\n",
         {"option name Strength type combo default GM", "option name Style type combo default Velkor",
          "option name Book type combo var %s%d%n var x default tournament"}},
    };
    for (const Case& c : cases) {
        EngineProcess engine;
        engine.WriteFile("velkor.ini", c.ini);
        engine.Start();
        auto lines = WithoutAuthor(UciLines(engine));
        // The range up to begin() + 4 below needs at least four lines, so a short answer has to
        // stop the test first.
        ASSERT_GE(lines.size(), 4u);
        // Index 0 is the "id name" line once the author is gone; Strength, Style and Book follow
        // it at 1 to 3.
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 4), c.expectedTail) << c.ini;
        EXPECT_EQ(lines.size(), 11u) << c.ini;  // identification, 9 options, uciok
        engine.Send("quit");
        engine.WaitForExit();
    }
    // A blank before the text makes it no comment: power user.
    EngineProcess engine;
    // Only a semicolon in the first column starts a comment. After a leading blank the line
    // counts, and "user power" takes effect although other text stands before it.
    engine.WriteFile("velkor.ini", " ; user power\n");
    engine.Start();
    auto lines = WithoutAuthor(UciLines(engine));
    EXPECT_EQ(lines[1], "option name Queen type spin default 975 min 0 max 1200");
    // The built-in list of books belongs to a start without any configuration file. Here a file
    // exists but has no bookstyle line, so the combo is printed with no choices.
    EXPECT_EQ(lines[17], "option name Book type combo default tournament");
}

TEST(Options, SettingsActOnTheEngine) {
    EngineProcess engine;
    engine.Start();
    engine.Send("position fen 4k3/8/8/8/8/8/8/3QK3 w - -");
    engine.Send("eval");
    // The eval line starts with a blank, as in " 5 ", so waiting for a blank finds it. std::stoi
    // later skips that blank and stops at the one after the number.
    const std::string before = engine.WaitForLine(" ").back();
    engine.Send("setoption name Queen value 1200");
    engine.Send("eval");
    const std::string after = engine.WaitForLine(" ").back();
    // The queen counts through the incremental material kept since the set-up:
    // a new set-up is what brings the new value in.
    engine.Send("position fen 4k3/8/8/8/8/8/8/3QK3 w - -");
    engine.Send("eval");
    const std::string reset = engine.WaitForLine(" ").back();
    EXPECT_EQ(before, after);
    // White alone has a queen, so raising its value from 975 to 1200 must raise the score once the
    // position is set up again.
    EXPECT_GT(std::stoi(reset), std::stoi(before));
    // Hash settings of every kind leave a working engine.
    for (const char* line : {"setoption name Hash value 64", "setoption name Hash value 64", "setoption name Clear Hash",
                             "setoption name Hash value -5", "setoption name Hash value 4096",
                             "setoption name Hash", "setoption name Hash value 16"}) {
        // The values cover a repeated size, one below the listed minimum of 1, the listed maximum
        // of 4096 and a missing value. Waiting for readyok after each shows that the engine
        // survived that line before the next is sent; the last one returns to 16.
        engine.Send(line);
        engine.Send("isready");
        engine.WaitForLine("readyok");
    }
    // Without this the start position could be answered from the book, and no search would use the
    // table that was just resized.
    engine.Send("setoption name UseBook value false");
    engine.Send("position startpos");
    engine.Send("go depth 4");
    EXPECT_EQ(engine.WaitForLine("bestmove").back().substr(0, 9), "bestmove ");
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

TEST(Options, PersonalityAndBookFilesLoadSafely) {
    EngineProcess engine;
    // Loading this file as a Strength also sets the Style, so one setoption is enough for the
    // "level strong, style strong" line checked below.
    engine.WriteFile("personalities/strong.txt",
                     "; a personality\nsetoption name Queen value 1111\nsetoption name Style value strong\n");
    engine.WriteFile("personalities/loop.txt", "setoption name Strength value loop\nsetoption name Rook value 555\n");
    // Lies one folder above personalities, exactly where "../secret" would lead.
    engine.WriteFile("secret.txt", "setoption name Queen value 1\n");
    // The two gambit files differ in their first move, which makes the reply tell which one was
    // opened: f2f4 for the one in books, g2g4 for the one outside it.
    engine.WriteFile("books/gambit.txt", "f2f4 e7e5\n");
    engine.WriteFile("gambit.txt", "g2g4\n");
    engine.WriteFile("velkor.ini", "user normal\n");
    engine.Start();
    engine.Send("setoption name Strength value strong");
    // The "Searched by" line comes from a search, so a book move must not answer in its place.
    engine.Send("setoption name UseBook value false");
    engine.Send("position startpos");
    engine.Send("go depth 1");
    auto lines = engine.WaitForLine("bestmove");
    bool level = false;
    for (const auto& l : lines) level |= l == "info string Searched by Velkor, level strong, style strong";
    EXPECT_TRUE(level);
    // A file that names itself is not replayed without end.
    engine.Send("setoption name Strength value loop");
    // Values that are not plain names open nothing outside their folders.
    engine.Send("setoption name Style value ../secret");
    engine.Send("setoption name Book value ../gambit");
    engine.Send("setoption name UseBook value true");
    engine.Send("go depth 1");
    lines = engine.WaitForLine("bestmove");
    // Only g2g4 is ruled out. What the engine plays after a refused book name is not fixed by this
    // test.
    EXPECT_NE(lines.back(), "bestmove g2g4");
    engine.Send("setoption name Book value gambit");
    engine.Send("go depth 1");
    // The position is still the start position from above, and the book holds a single line, so
    // f2f4 is the one reply it can give.
    EXPECT_EQ(engine.WaitForLine("bestmove").back(), "bestmove f2f4");
    // The normal user's list has no UCI_Elo line, yet the option can still be sent. The test sees
    // only that the engine goes on answering.
    engine.Send("setoption name UCI_Elo value 100");  // clamped to 600; normal user: strength limit on
    engine.Send("isready");
    engine.WaitForLine("readyok");
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

namespace {

// Changes the first match only, so the searched text must be specific enough to hit the right
// line. A missing text is recorded as a failure and the input returned unchanged, because
// replace() at npos would throw.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The whole answer to "uci", as one text, line ends included.
std::string UciText(const std::string& ini, const std::vector<std::string>& before) {
    // An empty ini means no velkor.ini at all, which is not the same as a file without settings:
    // it selects the power user.
    EngineProcess engine;
    if (!ini.empty()) engine.WriteFile("velkor.ini", ini);
    engine.Start();
    // These are sent without waiting for an answer. They must be commands that print nothing, or
    // their output would land in the returned text.
    for (const std::string& line : before) engine.Send(line);
    std::string text;
    for (const std::string& line : UciLines(engine)) text += line + "\n";
    engine.Send("quit");
    engine.WaitForExit();
    return text;
}

// The raw string begins right after the parenthesis and closes on a line of its own, so it has no
// leading line feed and exactly one after "uciok", as UciText builds it. The author line is part
// of this text, so a new author text has to be entered here and in the other full answers below.
const char* const PowerUserText = R"(id name Velkor 1.00
id author the Velkor developers
option name Queen type spin default 975 min 0 max 1200
option name Rook type spin default 500 min 0 max 1200
option name Bishop type spin default 335 min 0 max 1200
option name Knight type spin default 325 min 0 max 1200
option name BishPair type spin default 50 min 0 max 100
option name OwnMobility type spin default 110 min 0 max 300
option name OppMobility type spin default 110 min 0 max 300
option name OwnAttack type spin default 100 min 0 max 300
option name OppAttack type spin default 100 min 0 max 300
option name LMRbase type spin default 6 min 1 max 100
option name LMRstep type spin default 4 min 0 max 100
option name FutilityDepth type spin default 4 min 0 max 8
option name FutilityBase type spin default 100 min 0 max 1000
option name FutilityStep type spin default 20 min 0 max 100
option name UCI_Elo type spin default 2600 min 600 max 2600
option name UCI_LimitStrength type check default false
option name Book type combo var active var broad var classic var hypermodern var gambit var normal var velkor var tournament default tournament
option name Verbose type check default false
option name Analyse type check default false
option name UseBook type check default true
option name PositionLearning type check default false
option name Hash type spin default 16 min 1 max 4096
option name Clear Hash type button
uciok
)";

// Strength, Style and a Book combo without choices replace the spin options and UCI_LimitStrength;
// the six lines from Verbose to Clear Hash are the same as for the power user.
const char* const NormalUserText = R"(id name Velkor 1.00
id author the Velkor developers
option name Strength type combo default GM
option name Style type combo default Velkor
option name Book type combo default tournament
option name Verbose type check default false
option name Analyse type check default false
option name UseBook type check default true
option name PositionLearning type check default false
option name Hash type spin default 16 min 1 max 4096
option name Clear Hash type button
uciok
)";

}  // namespace

TEST(Options, UciAnswerStaysByteForByteInBothUserModes) {
    // Whole texts are compared, so the order of options, each blank and the final line feed count
    // as well as the values.
    EXPECT_EQ(UciText("", {}), PowerUserText);
    EXPECT_EQ(UciText("user normal\n", {}), NormalUserText);
    // A configuration file that chooses the power user and sets no Book list.
    EXPECT_EQ(UciText("; comment\nuser power\n", {}),
              Replaced(PowerUserText,
                       "combo var active var broad var classic var hypermodern var gambit var normal var "
                       "velkor var tournament default",
                       "combo default"));
    // The defaults are fixed words and are not checked against the configured choices: Book still
    // says "tournament" when the list holds only a and b. The %d in the style list must be printed
    // as it stands.
    EXPECT_EQ(
        UciText("user normal\nplaystrength var GM var IM\nplaystyle var velkor var %d\nbookstyle var a var b\n", {}),
        R"(id name Velkor 1.00
id author the Velkor developers
option name Strength type combo var GM var IM default GM
option name Style type combo var velkor var %d default Velkor
option name Book type combo var a var b default tournament
option name Verbose type check default false
option name Analyse type check default false
option name UseBook type check default true
option name PositionLearning type check default false
option name Hash type spin default 16 min 1 max 4096
option name Clear Hash type button
uciok
)");
}

// Every spin gets a value of its own, so two options that were swapped inside the engine would
// show. LMRbase -10 and FutilityDepth 12 lie outside their printed ranges and are still expected
// unchanged: these lines report the value as it was set.
TEST(Options, SpinLinesShowTheCurrentValuesAndTheRestStayFixed) {
    struct Change {
        const char* line;
        const char* printedBefore;
        const char* printedAfter;
    } changes[] = {
        {"setoption name Queen value 1001", "Queen type spin default 975", "Queen type spin default 1001"},
        {"setoption name Rook value 502", "Rook type spin default 500", "Rook type spin default 502"},
        {"setoption name Bishop value 303", "Bishop type spin default 335", "Bishop type spin default 303"},
        {"setoption name Knight value 304", "Knight type spin default 325", "Knight type spin default 304"},
        {"setoption name BishPair value 5", "BishPair type spin default 50", "BishPair type spin default 5"},
        {"setoption name OwnMobility value 6", "OwnMobility type spin default 110", "OwnMobility type spin default 6"},
        {"setoption name OppMobility value 7", "OppMobility type spin default 110", "OppMobility type spin default 7"},
        {"setoption name OwnAttack value 8", "OwnAttack type spin default 100", "OwnAttack type spin default 8"},
        {"setoption name OppAttack value 9", "OppAttack type spin default 100", "OppAttack type spin default 9"},
        {"setoption name LMRbase value -10", "LMRbase type spin default 6", "LMRbase type spin default -10"},
        {"setoption name LMRstep value 11", "LMRstep type spin default 4", "LMRstep type spin default 11"},
        {"setoption name FutilityDepth value 12", "FutilityDepth type spin default 4",
         "FutilityDepth type spin default 12"},
        {"setoption name FutilityBase value 13", "FutilityBase type spin default 100",
         "FutilityBase type spin default 13"},
        {"setoption name FutilityStep value 14", "FutilityStep type spin default 20",
         "FutilityStep type spin default 14"},
        {"setoption name UCI_Elo value 1500", "UCI_Elo type spin default 2600", "UCI_Elo type spin default 1500"},
    };
    std::vector<std::string> lines;
    std::string expected = PowerUserText;
    for (const Change& c : changes) {
        lines.push_back(c.line);
        // The search text includes the option name because defaults repeat: 110 stands for both
        // mobility options. Only the number changes, so the LMRbase line becomes "default -10 min
        // 1 max 100".
        expected = Replaced(expected, c.printedBefore, c.printedAfter);
    }
    // These change settings but not their printed lines.
    for (const char* line : {"setoption name UCI_LimitStrength value true", "setoption name Verbose value true",
                             "setoption name Analyse value true", "setoption name UseBook value false",
                             "setoption name PositionLearning value true", "setoption name Hash value 2",
                             "setoption name Clear Hash", "setoption name Book value none"})
        lines.push_back(line);
    // All lines go to one process before a single "uci", so the changes must also leave each other
    // alone. Hash is the spin that does not follow its setting: after "Hash value 2" its line
    // still says default 16.
    EXPECT_EQ(UciText("", lines), expected);
}

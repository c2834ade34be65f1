// The text transforms "split" and "quotes": output files byte by byte, the
// echo on the console, pieces of long lines and missing or unwritable files.
#include <gtest/gtest.h>

#include <string>

#include "book/transforms.h"
#include "tests/book/book_test_support.h"
#include "tests/support/engine_process.h"

using namespace booktest;

namespace {

// One run of a transform: the mode, the content of the input file and the exact content expected
// in the output file.
struct Case {
    int32_t mode;
    std::string input;
    std::string output;
};

}  // namespace

TEST(BookTransforms, SplitAndQuotesRewriteEveryLine) {
    const std::string longLine = [] {
        std::string s;
        // The running alphabet makes a lost, doubled or shifted character visible at the cut
        // between the pieces.
        for (int i = 0; i < 300; ++i) s += static_cast<char>('a' + i % 26);
        return s;
    }();
    // A piece of 249 characters without line end, then 51 with it.
    const std::string first = longLine.substr(0, 249), second = longLine.substr(249);
    // Builds the expected text for one piece: a blank after every fourth character, with the count
    // starting again at each piece.
    auto split = [](const std::string& piece) {
        std::string out;
        for (size_t i = 0; i < piece.size(); ++i) {
            out += piece[i];
            if (i % 4 == 3) out += ' ';
        }
        return out;
    };
    // In split mode the line feed counts as a character, so as the eighth it gets a blank that
    // then opens the next line. Quotes closes before the last character of a piece, whatever that
    // is: "hello" without line end gives "hell", the quote, then "o". A piece of one character
    // gets just the opening quote.
    const Case cases[] = {
        {TransformSplit, "abcdefgh\n", "abcd efgh \n"},
        {TransformSplit, "abcdefg\n", "abcd efg\n "},
        {TransformSplit, "abcdefg\nxy\n", "abcd efg\n xy\n"},
        {TransformSplit, "\n", "\n"},
        {TransformSplit, "abc\n", "abc\n "},
        {TransformSplit, "e2e4e7e5g1f3\r\n", "e2e4 e7e5 g1f3 \r\n"},
        {TransformSplit, "", ""},
        {TransformSplit, longLine + "\n", split(first) + split(second + "\n")},
        {TransformQuotes, "hello\n", "\"hello\"\n"},
        {TransformQuotes, "hello", "\"hell\"o"},
        {TransformQuotes, "\n", "\"\n"},
        {TransformQuotes, "a\nbc\n", "\"a\"\n\"bc\"\n"},
        {TransformQuotes, "x", "\"x"},
        {TransformQuotes, "e2e4 e7e5\r\n", "\"e2e4 e7e5\r\"\n"},
        {TransformQuotes, longLine + "\n",
         "\"" + first.substr(0, 248) + "\"" + first.substr(248) + "\"" + second + "\"\n"},
        {2, "hello\n", ""},
    };
    for (const Case& c : cases) {
        ScratchDirectory dir;
        WriteTextFile("in.txt", c.input);
        // Older content must vanish completely, even in mode 2, which writes nothing.
        WriteTextFile("out.txt", "an older and longer content\n");
        testing::internal::CaptureStdout();
        TransformTextFile("in.txt", "out.txt", c.mode);
        const std::string console = testing::internal::GetCapturedStdout();
        EXPECT_EQ(ReadTextFile("out.txt"), c.output) << c.mode << " " << c.input;
        // The console shows the text unchanged.
        EXPECT_EQ(console, c.mode == 2 ? "" : c.input) << c.mode << " " << c.input;
    }
}

TEST(BookTransforms, MissingInputOrUnwritableOutputIsNamed) {
    ScratchDirectory dir;
    WriteTextFile("loose.txt", "keep");
    testing::internal::CaptureStdout();
    TransformTextFile("dense.txt", "loose.txt", TransformSplit);
    TransformTextFile("noquote.txt", "quote.txt", TransformQuotes);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "File dense.txt not found!\nFile noquote.txt not found!\n");
    // The input is opened first, so if it is missing the output file is neither emptied nor
    // created.
    EXPECT_EQ(ReadTextFile("loose.txt"), "keep");
    EXPECT_FALSE(FileExists("quote.txt"));

    WriteTextFile("dense.txt", "e2e4e7e5\n");
    // A directory under the output name makes opening it for writing fail.
    std::filesystem::create_directory("loose.txt.d");
    testing::internal::CaptureStdout();
    TransformTextFile("dense.txt", "loose.txt.d", TransformSplit);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "File loose.txt.d cannot be written!\n");
}

TEST(BookTransforms, TheCommandsUseTheirFixedFiles) {
    EngineProcess engine;
    // Both input files must be there before the commands are sent, as the names are not part of
    // the command.
    engine.WriteFile("dense.txt", "e2e4e7e5g1f3\n");
    engine.WriteFile("noquote.txt", "e2e4 e7e5\n");
    engine.Start();
    engine.Send("split");
    engine.Send("quotes");
    // The answer to this command comes after the two transforms are done, so the output files can
    // be read once it arrives.
    engine.Send("isready");
    const auto lines = engine.WaitForLine("readyok");
    // The echoed text is all that the engine prints before its answer.
    EXPECT_EQ(lines, (std::vector<std::string>{"e2e4e7e5g1f3", "e2e4 e7e5", "readyok"}));
    EXPECT_EQ(engine.ReadFile("loose.txt"), "e2e4 e7e5 g1f3 \n");
    EXPECT_EQ(engine.ReadFile("quote.txt"), "\"e2e4 e7e5\"\n");
    // The end of its input must make the engine leave with exit code 0.
    engine.CloseInput();
    EXPECT_EQ(engine.WaitForExit(), 0);
}

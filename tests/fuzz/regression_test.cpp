// Every input the command-loop fuzzer has kept (seeds and fixed findings)
// runs to its end without a crash, each in a process of its own.
#include <gtest/gtest.h>

#include <dirent.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_lines.h"

TEST(FuzzRegression, KeptInputsRunToTheirEnd) {
    const std::string dir = VELKOR_SOURCE_DIR "/tests/fuzz/cases";
    std::vector<std::string> files;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') files.push_back(dir + "/" + e->d_name);
        closedir(d);
    }
    ASSERT_FALSE(files.empty());
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const std::string data = text.str();
        EXPECT_EXIT(
            {
                RunFuzzInput(data.data(), data.size());
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), "")
            << file;
    }
}

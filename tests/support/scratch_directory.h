// A scratch working directory for tests that read and write files, and whole
// files read and written at once.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// A fresh temporary directory that is the working directory while it lives.
class ScratchDirectory {
public:
    ScratchDirectory() {
        char pattern[] = "/tmp/velkor-test-XXXXXX";
        const char* made = mkdtemp(pattern);
        EXPECT_NE(made, nullptr);
        path_ = made ? made : "/tmp";
        char* previous = getcwd(nullptr, 0);
        previous_ = previous ? previous : "/";
        std::free(previous);
        EXPECT_EQ(chdir(path_.c_str()), 0);
    }
    ~ScratchDirectory() {
        if (chdir(previous_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << previous_;
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

private:
    std::string path_;
    std::string previous_;
};

inline void WriteTextFile(const std::string& name, const std::string& content) {
    std::ofstream out(name, std::ios::binary);
    out << content;
}

inline std::string ReadTextFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline bool FileExists(const std::string& name) { return std::filesystem::exists(name); }

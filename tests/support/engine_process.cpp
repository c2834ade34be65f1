/*
 * Runs the engine in a forked child and turns the bytes from its output pipe into whole lines.
 * Start() has to come before anything is sent or read. ReadSome() is the one place that reads the
 * pipe: it gathers bytes in pending_ and moves finished lines to lines_, from which WaitForLine()
 * and ReadFor() take them. Running() collects the exit status once, and WaitForExit() and the
 * destructor rely on what it recorded.
 */
#include "tests/support/engine_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// Steady time, so a change of the system's wall clock can't stretch or cut a deadline.
double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void RemoveTree(const std::string& dir) {
    if (dir.empty()) return;
    std::string cmd = "rm -rf '" + dir + "'";
    if (std::system(cmd.c_str()) != 0) {
    }
}

}  // namespace

std::vector<std::string> EngineProcess::EngineCommand() {
    std::vector<std::string> words;
    const char* env = std::getenv("VELKOR_ENGINE");
    // An empty variable counts as unset. Words split at blanks only, so "emu ./engine" gives two
    // words and quotes have no special meaning.
    std::istringstream in(env && *env ? env : VELKOR_ENGINE_PATH);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

EngineProcess::EngineProcess() {
    char pattern[] = "/tmp/velkor-test-XXXXXX";
    char* dir = mkdtemp(pattern);
    if (dir) directory_ = dir;
    // Applies to the whole test process: writing to an engine that has exited then returns an
    // error, which SendRaw() reports, instead of killing the test run.
    signal(SIGPIPE, SIG_IGN);
}

EngineProcess::~EngineProcess() {
    // Once Running() has reaped the child, its pid may belong to another process, so it must not
    // be signalled.
    if (pid_ > 0 && !exited_) {
        kill(pid_, SIGKILL);
        int status;
        // Waiting leaves no zombie and makes sure the engine is gone before its directory is
        // removed.
        waitpid(pid_, &status, 0);
    }
    if (toEngine_ >= 0) close(toEngine_);
    if (fromEngine_ >= 0) close(fromEngine_);
    RemoveTree(directory_);
}

void EngineProcess::WriteFile(const std::string& name, const std::string& content) const {
    std::string path = directory_ + "/" + name;
    // The name may hold subdirectories: "a/b.txt" first creates "a" in the working directory.
    auto slash = path.rfind('/');
    std::string parent = path.substr(0, slash);
    std::string cmd = "mkdir -p '" + parent + "'";
    if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "mkdir failed";
    std::ofstream out(path, std::ios::binary);
    out << content;
}

std::string EngineProcess::ReadFile(const std::string& name) const {
    std::ifstream in(directory_ + "/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void EngineProcess::Start() {
    std::vector<std::string> command = EngineCommand();
    // Resolve a relative engine path before changing directory.
    for (auto& w : command)
        if (w.find('/') != std::string::npos && w[0] != '/') {
            // realpath() allocates its result, hence the free. A word it can't resolve stays as it
            // is, and one without a slash is left to the PATH search of execvp().
            char* real = realpath(w.c_str(), nullptr);
            if (real) {
                w = real;
                std::free(real);
            }
        }
    // Named from the engine's side: it reads in[0] and writes out[1].
    int in[2], out[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    pid_ = fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        // Error output shares the pipe, so it appears among the lines the tests read.
        dup2(out[1], 2);
        close(in[0]);
        close(in[1]);
        close(out[0]);
        close(out[1]);
        if (chdir(directory_.c_str()) != 0) _exit(127);
        std::vector<char*> argv;
        for (auto& w : command) argv.push_back(const_cast<char*>(w.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached only when execvp() fails; _exit() skips the exit handlers and stdio buffers
        // copied from the test process.
        _exit(127);
    }
    close(in[0]);
    // If this write end stayed open here, the pipe would not report end of output after the engine
    // exits.
    close(out[1]);
    toEngine_ = in[1];
    fromEngine_ = out[0];
}

void EngineProcess::SendRaw(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // A pipe may accept only part of the data, so the loop goes on from the first unsent byte.
        ssize_t n = write(toEngine_, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            ADD_FAILURE() << "engine input closed";
            return;
        }
        done += static_cast<size_t>(n);
    }
}

void EngineProcess::Send(const std::string& line) { SendRaw(line + "\n"); }

bool EngineProcess::ReadSome(double seconds) {
    if (eof_) return false;
    pollfd p{fromEngine_, POLLIN, 0};
    int ms = seconds <= 0 ? 0 : static_cast<int>(seconds * 1000);
    if (poll(&p, 1, ms) <= 0) return false;
    char buffer[65536];
    ssize_t n = read(fromEngine_, buffer, sizeof buffer);
    if (n <= 0) {
        eof_ = true;
        return false;
    }
    pending_.append(buffer, static_cast<size_t>(n));
    size_t pos;
    // A read can end in mid-line: "ok\nbest" yields the line "ok" and keeps "best" until its line
    // feed arrives.
    while ((pos = pending_.find('\n')) != std::string::npos) {
        lines_.push_back(pending_.substr(0, pos));
        pending_.erase(0, pos + 1);
    }
    return true;
}

std::vector<std::string> EngineProcess::TakeLines() {
    std::vector<std::string> out;
    out.swap(lines_);
    return out;
}

std::vector<std::string> EngineProcess::WaitForLine(const std::string& prefix, double seconds) {
    const double end = Now() + seconds;
    std::vector<std::string> collected;
    for (;;) {
        while (!lines_.empty()) {
            std::string line = lines_.front();
            lines_.erase(lines_.begin());
            collected.push_back(line);
            // Lines queued behind the match stay in lines_ for the next call.
            if (line.compare(0, prefix.size(), prefix) == 0) return collected;
        }
        double left = end - Now();
        if (left <= 0 || eof_) break;
        ReadSome(left < 0.2 ? left : 0.2);
    }
    ADD_FAILURE() << "no line starting with \"" << prefix << "\" within " << seconds << " s; got "
                  << collected.size() << " lines" << (collected.empty() ? "" : ", last: " + collected.back());
    return collected;
}

std::vector<std::string> EngineProcess::ReadFor(double seconds) {
    const double end = Now() + seconds;
    while (Now() < end && !eof_) ReadSome(end - Now());
    return TakeLines();
}

void EngineProcess::CloseInput() {
    if (toEngine_ >= 0) close(toEngine_);
    // Marks the pipe as closed, so that neither a second call nor the destructor closes a reused
    // descriptor.
    toEngine_ = -1;
}

bool EngineProcess::Running() {
    if (exited_ || pid_ <= 0) return false;
    int status;
    // With WNOHANG the call returns 0 while the engine still runs, so this doesn't block.
    pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
        exited_ = true;
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return false;
    }
    return true;
}

int EngineProcess::WaitForExit(double seconds) {
    const double end = Now() + seconds;
    while (Now() < end) {
        if (!Running()) return exitCode_;
        // Draining the output keeps an engine that is blocked on a full pipe from hanging before
        // it can exit.
        ReadSome(0.05);
    }
    ADD_FAILURE() << "engine did not exit";
    return -1;
}

std::vector<std::string> RunEngineScript(const std::vector<std::string>& input, const std::string& until,
                                         double seconds) {
    EngineProcess engine;
    engine.Start();
    for (const auto& line : input) engine.Send(line);
    auto lines = engine.WaitForLine(until, seconds);
    engine.CloseInput();
    engine.WaitForExit();
    return lines;
}

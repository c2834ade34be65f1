// Runs the real engine binary as a child process with pipes, in a fresh
// temporary working directory, for end-to-end tests. The engine's standard
// input stays open until the test closes it, since end of input ends the
// program.
#pragma once

#include <string>
#include <vector>

class EngineProcess {
public:
    // The engine command comes from the environment variable VELKOR_ENGINE
    // (words separated by blanks, e.g. an emulator followed by a binary), else
    // the binary built with the tests.
    EngineProcess();
    ~EngineProcess();
    EngineProcess(const EngineProcess&) = delete;
    EngineProcess& operator=(const EngineProcess&) = delete;

    // The working directory; files may be written there before Start().
    const std::string& Directory() const { return directory_; }
    void WriteFile(const std::string& name, const std::string& content) const;
    std::string ReadFile(const std::string& name) const;

    void Start();
    void Send(const std::string& line);                 // adds the line feed
    void SendRaw(const std::string& bytes);             // exactly these bytes
    // Reads until a whole output line starts with `prefix`; returns every line
    // read since the last call, that one included. Fails the test on timeout or
    // end of output.
    std::vector<std::string> WaitForLine(const std::string& prefix, double seconds = 60);
    // Reads whatever arrives within the time (no waiting line needed).
    std::vector<std::string> ReadFor(double seconds);
    void CloseInput();
    // Waits for the process to end; returns its exit code (-1 on a signal or timeout).
    int WaitForExit(double seconds = 30);
    bool Running();

    static std::vector<std::string> EngineCommand();

private:
    bool ReadSome(double seconds);
    std::vector<std::string> TakeLines();

    std::string directory_;
    int pid_ = -1;
    int toEngine_ = -1;
    int fromEngine_ = -1;
    bool exited_ = false;
    int exitCode_ = -1;
    bool eof_ = false;
    std::string pending_;
    std::vector<std::string> lines_;
};

// Runs a whole script: starts the engine, sends the lines, waits for a line
// starting with `until`, and returns every output line.
std::vector<std::string> RunEngineScript(const std::vector<std::string>& input, const std::string& until,
                                         double seconds = 60);

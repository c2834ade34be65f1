// Start-up and the command loop on standard input.
#pragma once

#include <cstdint>

#include "board/board.h"

constexpr int32_t OutputProtocol = 0;
constexpr int32_t OutputTable = 2;

// How the search reports: protocol "info" lines or the text table.
extern int32_t outputMode;

// The five check options, switched by phrases found anywhere in a line typed
// on standard input.
void PrescanCheckOptions(const char* line);

// Runs one command line against the current position (the dispatch step of
// the loop, without the read).
void ExecuteCommandLine(Position* current, const char* line);

// Makes the standard streams unbuffered, sets up the start position and the
// transposition table, then reads and executes lines until "quit" or end of
// input. Never returns.
[[noreturn]] void RunCommandLoop();

// The one-time start-up that main runs before the loop.
void StartUp();

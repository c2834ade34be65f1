// The command loop on standard input.
#pragma once

#include "board/board.h"

// The check options, switched by a phrase found anywhere in a line typed on
// standard input: a line holding "setoption name <option> value" switches that
// option on when it also holds "value true", and off otherwise.
void PrescanCheckOptions(const char* line);

// Runs one command line against the current position (the dispatch step of
// the loop, without the read).
void ExecuteCommandLine(Position* current, const char* line);

// Makes the standard streams unbuffered, sets up the start position and the
// transposition table, then reads and executes lines until "quit" or end of
// input. A "quit" read while "go" or "bench" searches ends that command as
// "stop" would; the program ends as soon as the command has finished. Never
// returns.
[[noreturn]] void RunCommandLoop();

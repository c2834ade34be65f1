// Feeding arbitrary text to the command loop, bounded so that every input
// returns: shared by the libFuzzer target and the regression test of its
// findings.
#pragma once

#include <cstddef>
#include <string>

// The line as the command loop will run it: "go" gets a node and depth limit
// (ponder and infinite are dropped, since nothing will send "stop"), the deep
// console commands get small depths, and "quit" and the book builders (which
// only read and write files) are skipped.
std::string BoundedCommandLine(const std::string& line);

// Runs up to 64 lines of the text against a fresh start position.
void RunFuzzInput(const char* data, size_t size);

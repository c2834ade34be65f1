// How the search reports while it thinks: protocol "info" lines for a GUI, or
// the text table for a person at a console. The command loop switches it
// ("uci", "txt"); the search's reports and the console read it.
#pragma once

#include <cstdint>

constexpr int32_t OutputProtocol = 0;
constexpr int32_t OutputTable = 2;

extern int32_t outputMode;

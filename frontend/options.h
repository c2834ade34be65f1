// What the engine tells a chess interface about itself (identification and
// option list), and the configuration file read at start-up.
#pragma once

void PrintIdentification();
// The rows of the option table that the current user mode lists.
void PrintOptions();
// Reads the user mode and the Strength, Style and Book value lists; a missing
// file selects the power-user mode with the built-in lists.
void ReadConfigFile(const char* fileName);

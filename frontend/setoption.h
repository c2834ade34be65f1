// The "setoption" command and the replay of personality files.
#pragma once

void HandleSetOption(const char* text);
void ReplayOptionFile(const char* fileName);

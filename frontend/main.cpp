// Velkor: a UCI chess engine. It talks to a chess interface over standard
// input and output, one line per message.
#include <cstdio>

#include "frontend/commandloop.h"
#include "frontend/startup.h"

int main() {
    // Unbuffered first, before anything can print: the search polls standard
    // input for waiting lines and must never find one hidden in a buffer.
    std::setvbuf(stdin, nullptr, _IONBF, 0);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    StartUp();
    RunCommandLoop();
}

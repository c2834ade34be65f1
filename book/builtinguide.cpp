// The built-in guide book: 977 lines of play from the start position, used
// when neither book file can be opened at start-up.
#include "book/guidebook.h"

// The lines are string literals of their own file, one per line.
const char* const builtInGuideLines[] = {
#include "builtinguide.inc"
    nullptr};

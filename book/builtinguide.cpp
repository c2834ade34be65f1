// The built-in guide book: lines of play from the start position, used when
// neither book file can be opened at start-up. Their number is not written
// here: BookBuiltInGuide.LoadsWithoutErrorsWithinItsSize and
// tools/guidebook/check.py check it.
#include "book/guidebook.h"

// The lines are string literals of their own file, one per line.
const char* const builtInGuideLines[] = {
#include "builtinguide.inc"
    nullptr};

// The built-in guide book: 977 lines of play from the start position, used
// when neither book file can be opened at start-up.
#include "book/guidebook.h"

// The lines are string literals of their own file; until that file exists a
// short stand-in takes its place.
#if __has_include("builtinguide.inc")
const char* const builtInGuideLines[] = {
#include "builtinguide.inc"
    nullptr};
const bool builtInGuideIsPlaceholder = false;
#else
const char* const builtInGuideLines[] = {
#include "builtinguide_placeholder.inc"
    nullptr};
const bool builtInGuideIsPlaceholder = true;
#endif


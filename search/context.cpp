/*
 * Defines the single search state object that the header declares extern.
 */
#include "search/context.h"

SearchContext searchContext;

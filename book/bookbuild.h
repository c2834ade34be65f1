// Book building: "feedbook" enters annotated move lines into the main book
// and appends it to "newbook.wtf"; "bookdoctor" walks random book lines.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "book/bookstore.h"
#include "search/context.h"

// Feed lines are read in pieces of at most 2039 characters.
constexpr int32_t FeedLineBuffer = 2040;
// "bookdoctor" walks at most this many lines.
constexpr int32_t DoctorLineLimit = 10000;
// A walked line ends once this many moves in a row were neither captures nor
// pawn moves: a book that leads back into its own positions would otherwise
// never end the line.
constexpr int32_t DoctorReversibleLimit = 200;

// Weight change of a feed word by its marks: "xx" DeleteBookMark, "!!" 900,
// "??" -4900, "!" 100, "?" -100, none 1 (the first that the word contains wins).
int32_t GetFeedChange(const char* word);

// Plays one feed line from the start position and enters the moves not made
// by `excludedSide` into the main book; a new unmarked move is first checked
// by a search of `checkDepth` plies on searchContext (when not 0) and enters
// with -100 when it scores below -75.
void FeedBookLine(BookStore* store, Position* pos, const char* text, int32_t excludedSide, int32_t checkDepth);
// Feeds every line of the file that is not a comment, with a line counter.
void FeedBookFile(BookStore* store, Position* pos, const char* fileName, int32_t excludedSide, int32_t checkDepth);
void RunFeedBook(BookStore* store, Position* pos, int32_t checkDepth);
void RunBookDoctor(BookStore* store, Position* pos);

// Entries that a feed could not add because the main book was full, counted
// since the last "feedbook" began.
extern int32_t feedRefusedEntries;

// The check of new feed moves: the score, for the side that plays `move`, of
// a search of `plies` after it. SearchFixedDepth by default; nullptr restores it.
using FeedCheckFunction = int32_t (*)(SearchContext* ctx, Position* pos, int32_t plies, Move move);
void SetFeedCheckFunction(FeedCheckFunction check);

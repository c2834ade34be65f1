// Choosing a book move: the guide book first, then the main book, by a
// weighted random draw.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "book/bookstore.h"

// The chosen book move of the store's guide and main books, or NoMove when
// they have none (or Analyse is on); the store keeps the candidates.
// `decision` is set to 1 when the main book needs its maintainer's decision.
Move ProbeBook(BookStore* store, Position* pos, int32_t verbose, int32_t* decision);

// Prints "info string missing <move>" for every legal move that leads into a
// position the main book knows while it is not among the probe's candidates;
// 1 when it printed one. The position is unchanged afterwards.
int32_t ReportMissingMoves(BookStore* store, Position* pos);

// A book word that may be played here: a real move word, legal in the position.
bool IsPlayableBookMove(Position* pos, Move move);

// The random draw of the book-move choice. Each probe with candidates seeds it
// once with the clock in milliseconds, then draws one non-negative number per
// drawn candidate. By default the C library's srand and rand.
using BookSeedFunction = void (*)(uint32_t seed);
using BookDrawFunction = int32_t (*)();
// nullptr restores the default of either.
void SetBookRandom(BookSeedFunction seed, BookDrawFunction draw);

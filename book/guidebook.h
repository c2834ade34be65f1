// Guide books: annotated move lines from the start position, the built-in
// guide book, and the start-up loading of both books.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "book/bookstore.h"

// The side argument of the guide and feed parsers that enters every move.
constexpr int32_t EnterBothSides = 2;

// The built-in guide lines, ended by nullptr.
extern const char* const builtInGuideLines[];

// Weight of a guide word by its marks: "!!" 900, "??" -4900, "!" 100,
// "?" -100, none 1 (the first that the word contains wins).
int32_t GetGuideWeight(const char* word);

// The move that a word of a guide or feed line names in the position, accepted
// only when it is legal there; NoMove otherwise. Marks and other characters
// after the move are ignored.
Move ParseGuideWord(Position* pos, const char* word);

// Plays one guide line from the start position and enters its moves (those
// not made by `excludedSide`) into the guide book. 0 when the line was taken
// to its end, 1 when a word was no legal move (the rest is dropped).
int32_t ParseGuideLine(BookStore* store, Position* pos, const char* text, int32_t excludedSide);
// Replaces the guide book by the lines of the file; 1 if it could be opened.
int32_t LoadGuideFile(BookStore* store, Position* pos, const char* fileName, int32_t excludedSide);
void LoadBuiltInGuide(BookStore* store, Position* pos);
// Start-up: "bigbook.wtf" and "guidebook.txt", the built-in guide book when
// neither file opens.
void LoadBooks(BookStore* store, Position* pos);

// Text transforms of the book-building set: "split" (a blank after every
// fourth character) and "quotes" (every line in double quotes).
#pragma once

#include <cstdint>

constexpr int32_t TransformSplit = 0;
constexpr int32_t TransformQuotes = 1;

void TransformTextFile(const char* inputName, const char* outputName, int32_t mode);

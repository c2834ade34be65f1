// Position learning: positions with the depth and score of an earlier search,
// read from "lrn.dat" at start-up. The search extends the table in memory
// after each iteration; the file is never written.
#pragma once

#include <cstdint>

constexpr int32_t LearningCapacity = 48000;
constexpr int32_t NoLearnedScore = -32767;

struct LearnEntry {
    uint64_t key;  // book key (position key >> 2)
    int32_t depth;
    int32_t score;
};

struct LearningTable {
    int32_t count;
    LearnEntry entries[LearningCapacity];
};

extern LearningTable learningTable;

// Fills entries[index] from one line "key, depth, score"; a missing word leaves
// its field as it was. Scores are clamped to -32000 .. 32000, except -32767.
void ParseLearningLine(LearningTable* table, const char* text, int32_t index);
void LoadLearningFile(LearningTable* table, const char* fileName);
int32_t ProbeLearning(const LearningTable* table, uint64_t positionKey, int32_t depth);
void StoreLearning(LearningTable* table, uint64_t positionKey, int32_t depth, int32_t score);
// Writes the table over the file, one "key, depth, score " line per entry
// with a key, while PositionLearning is on. Nothing calls it.
void SaveLearningFile(const LearningTable* table, const char* fileName);

/*
 * Remembers position scores in one flat array, filled from a text file and extended in memory.
 * Lookups scan it from the start, comparing keys without their two lowest bits, so probing and
 * storing must both shift the position key first.
 */
#include "search/learning.h"

#include <cstdio>

#include "common/saturate.h"
#include "common/textio.h"
#include "eval/params.h"

LearningTable learningTable;

void ParseLearningLine(LearningTable* table, const char* text, int32_t index) {
    LearnEntry& e = table->entries[index];
    int32_t score;
    if (ReadKeyAndTwoNumbers(text, &e.key, &e.depth, &score) < 3) return;
    // Keep scores within what the search and the transposition table can hold;
    // -32767 keeps its meaning of "no score".
    e.score = score == NoLearnedScore ? score : ClampScore(score, 32000);
}

void LoadLearningFile(LearningTable* table, const char* fileName) {
    // Reset before the file is opened, so a missing file leaves an empty table and probes answer
    // NoLearnedScore.
    table->count = 0;
    FILE* file = std::fopen(fileName, "r");
    if (!file) return;
    char line[256];
    while (table->count < LearningCapacity && std::fgets(line, sizeof line, file)) {
        ParseLearningLine(table, line, table->count);
        ++table->count;
    }
    std::fclose(file);
}

int32_t ProbeLearning(const LearningTable* table, uint64_t positionKey, int32_t depth) {
    const uint64_t key = positionKey >> 2;
    // An entry of depth 24 answers a request for 20 but not one for 28.
    for (int32_t i = 0; i < table->count; ++i)
        if (table->entries[i].key == key && table->entries[i].depth >= depth) return table->entries[i].score;
    return NoLearnedScore;
}

void StoreLearning(LearningTable* table, uint64_t positionKey, int32_t depth, int32_t score) {
    const uint64_t key = positionKey >> 2;
    // One entry per key: an equal or deeper result replaces the old one, a shallower one is
    // dropped.
    for (int32_t i = 0; i < table->count; ++i)
        if (table->entries[i].key == key) {
            if (depth >= table->entries[i].depth) {
                table->entries[i].depth = depth;
                table->entries[i].score = score;
            }
            return;
        }
    // A full table takes no new positions, though known ones can still be updated above.
    if (table->count < LearningCapacity) table->entries[table->count++] = {key, depth, score};
}

void SaveLearningFile(const LearningTable* table, const char* fileName) {
    if (!engineParameters.positionLearning) return;
    FILE* file = std::fopen(fileName, "w");
    if (!file) return;
    // Keys go out as stored, already shifted, which is the form ParseLearningLine reads back.
    for (int32_t i = 0; i < table->count; ++i)
        if (table->entries[i].key)
            std::fprintf(file, "%llu, %d, %d \n", static_cast<unsigned long long>(table->entries[i].key),
                         table->entries[i].depth, table->entries[i].score);
    std::fclose(file);
}

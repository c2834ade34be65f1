#include "book/transforms.h"

#include <cstdio>
#include <cstring>

#include "book/bookstore.h"

void TransformTextFile(const char* inputName, const char* outputName, int32_t mode) {
    FILE* input = std::fopen(inputName, "r");
    if (!input) {
        std::printf("File %s not found!\n", inputName);
        return;
    }
    FILE* output = std::fopen(outputName, "w");
    if (!output) {
        std::fclose(input);
        std::printf("File %s cannot be written!\n", outputName);
        return;
    }
    char line[BookLineBuffer];
    while (std::fgets(line, sizeof line, input)) {
        const size_t n = std::strlen(line);
        if (mode == TransformSplit) {
            // A blank after every fourth character, the line end counted too.
            std::fwrite(line, 1, n, stdout);
            for (size_t i = 0; i < n; ++i) {
                std::fputc(line[i], output);
                if ((i + 1) % 4 == 0) std::fputc(' ', output);
            }
        } else if (mode == TransformQuotes) {
            // The closing quote follows the last but one character, which is
            // the last before the line end on a whole line.
            std::fwrite(line, 1, n, stdout);
            std::fputc('"', output);
            for (size_t i = 0; i < n; ++i) {
                std::fputc(line[i], output);
                if (i + 2 == n) std::fputc('"', output);
            }
        }
    }
    std::fclose(input);
    const bool failed = std::ferror(output) != 0;
    if (std::fclose(output) != 0 || failed) std::printf("File %s cannot be written!\n", outputName);
}

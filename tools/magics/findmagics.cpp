// Finds the magics of the rook and bishop attack tables (board/sliderattacks.h)
// and writes board/magics.cpp.
//
//   velkor_findmagics               prints the file
//   velkor_findmagics --check FILE  exits with 1 unless FILE holds what it prints
//
// For each square it draws candidates from a fixed pseudo-random sequence (so
// every run finds the same numbers) and keeps the first one under which no two
// subsets of the square's occupancy mask with different attack sets (from the
// line tables) share an index. Subsets with equal attack sets may share one.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/bitboard.h"
#include "board/sliderattacks.h"
#include "board/tables.h"

namespace {

// SplitMix64: a small generator with good bits, seeded per square and kind.
struct Sequence {
    uint64_t state;
    uint64_t Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
};

Bitboard RookReference(Bitboard occ, Square s) { return RankAttacks(occ, s) | FileAttacks(occ, s); }
Bitboard BishopReference(Bitboard occ, Square s) { return DiagonalAttacks(occ, s) | AntiDiagonalAttacks(occ, s); }

Bitboard FindMagic(Square s, Bitboard mask, Bitboard (*reference)(Bitboard, Square), uint64_t seed) {
    const int32_t bits = CountBits(mask);
    const uint32_t shift = static_cast<uint32_t>(64 - bits);
    std::vector<Bitboard> subsets, attacks;
    Bitboard subset = 0;
    do {
        subsets.push_back(subset);
        attacks.push_back(reference(subset, s));
        subset = (subset - mask) & mask;
    } while (subset);
    // Which candidate last wrote each index, and the set it wrote there.
    std::vector<uint32_t> writtenBy(subsets.size(), 0);
    std::vector<Bitboard> written(subsets.size(), 0);
    Sequence sequence{seed};
    for (uint32_t candidate = 1;; ++candidate) {
        // Few bits set make good multipliers; the top byte of the product must
        // take bits from many squares of the mask, or most indices stay unused.
        const Bitboard magic = sequence.Next() & sequence.Next() & sequence.Next();
        if (CountBits((mask * magic) >> 56) < 6) continue;
        bool fits = true;
        for (size_t i = 0; i < subsets.size() && fits; ++i) {
            const size_t index = static_cast<size_t>((subsets[i] * magic) >> shift);
            if (writtenBy[index] != candidate) {
                writtenBy[index] = candidate;
                written[index] = attacks[i];
            } else if (written[index] != attacks[i]) {
                fits = false;
            }
        }
        if (fits) return magic;
    }
}

std::string SquareName(Square s) { return std::string(1, static_cast<char>('a' + FileOf(s))) + static_cast<char>('1' + RankOf(s)); }

void WriteTable(std::ostringstream& out, const char* name, Bitboard (*mask)(Square),
                Bitboard (*reference)(Bitboard, Square), uint64_t seed) {
    out << "const Bitboard " << name << "[64] = {\n";
    for (Square s = 0; s < 64; s += 4) {
        out << "   ";
        for (Square t = s; t < s + 4; ++t) {
            char text[32];
            std::snprintf(text, sizeof text, " 0x%016llXULL,",
                          static_cast<unsigned long long>(FindMagic(t, mask(t), reference, seed + static_cast<uint64_t>(t))));
            out << text;
        }
        out << "  // " << SquareName(s) << "-" << SquareName(s + 3) << "\n";
    }
    out << "};\n";
}

std::string MagicsFile() {
    std::ostringstream out;
    out << "// The magics of the rook and bishop attack tables (board/sliderattacks.h),\n"
           "// by square: written by tools/magics/findmagics.cpp, checked by the\n"
           "// SliderTables tests.\n"
           "#include \"board/sliderattacks.h\"\n\n";
    WriteTable(out, "rookMagics", RookOccupancyMask, RookReference, 0x100);
    out << "\n";
    WriteTable(out, "bishopMagics", BishopOccupancyMask, BishopReference, 0x200);
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    InitBoardTables();
    const std::string text = MagicsFile();
    if (argc == 3 && std::strcmp(argv[1], "--check") == 0) {
        std::ifstream file(argv[2], std::ios::binary);
        std::ostringstream committed;
        committed << file.rdbuf();
        if (!file || committed.str() != text) {
            std::fprintf(stderr, "%s is not what velkor_findmagics writes; rewrite it with the tool's output\n", argv[2]);
            return 1;
        }
        return 0;
    }
    if (argc != 1) {
        std::fprintf(stderr, "usage: velkor_findmagics [--check FILE]\n");
        return 2;
    }
    std::fputs(text.c_str(), stdout);
    return 0;
}

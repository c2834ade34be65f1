#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <vector>

#include "board/fen.h"
#include "board/keys.h"
#include "board/movegen.h"
#include "board/movetext.h"
#include "eval/evalrecord.h"
#include "eval/king.h"
#include "eval/pieces.h"
#include "frontend/startup.h"
#include "search/history.h"
#include "search/poll.h"
#include "search/transtable.h"

Bitboard Squares(std::initializer_list<const char*> names) {
    Bitboard b = 0;
    for (const char* n : names) b |= SquareBit(Sq(n));
    return b;
}

void InitTestEngine() {
    InitEngineTables();
    ClearHistoryTables(&historyTables);
    AllocateTransTable(&transTable, 16);
    UseSilentInput();
}

void UseSilentInput() {
    SetInputSource({[]() -> int32_t { return 0; }, [](char*, size_t) { return false; }});
}

Position PositionFromFen(const std::string& fen) {
    Position pos;
    EXPECT_TRUE(SetPositionFromFen(&pos, fen.c_str())) << fen;
    return pos;
}

std::string MirrorFen(const std::string& fen) {
    std::istringstream in(fen);
    std::string placement, side, castling, ep;
    in >> placement >> side >> castling >> ep;
    std::vector<std::string> ranks;
    std::stringstream ps(placement);
    for (std::string r; std::getline(ps, r, '/');) ranks.push_back(r);
    std::string out;
    for (auto it = ranks.rbegin(); it != ranks.rend(); ++it) {
        if (!out.empty()) out += '/';
        for (char c : *it) out += std::isalpha(static_cast<unsigned char>(c)) ? static_cast<char>(std::isupper(c) ? std::tolower(c) : std::toupper(c)) : c;
    }
    out += side == "w" ? " b " : " w ";
    std::string rights;
    for (char c : std::string("KQkq"))
        for (char r : castling)
            if (r == (std::isupper(c) ? std::tolower(c) : std::toupper(c))) rights += c;
    out += rights.empty() ? "-" : rights;
    out += ' ';
    if (ep == "-" || ep.size() != 2) {
        out += "-";
    } else {
        out += ep[0];
        out += static_cast<char>('1' + ('8' - ep[1]));
    }
    return out;
}

std::string GeneratedMoves(const Position& pos) {
    Move list[2 * MoveListSize];
    Move* end = GenerateCaptures(&pos, list);
    end = GenerateQuietMoves(&pos, end);
    std::string out;
    for (Move* m = list; m < end; ++m) {
        if (!out.empty()) out += ' ';
        out += MoveText(*m);
    }
    return out;
}

void BuildEvalAttackMaps(EvalRecord* r, const Position* pos) {
    ResetEvalScores(r);
    InitEvalAttacks(r, pos);
    for (Colour c = White; c <= Black; ++c) EvaluateKnights(r, pos, c);
    for (Colour c = White; c <= Black; ++c) EvaluateBishops(r, pos, c);
    for (Colour c = White; c <= Black; ++c) EvaluateRooks(r, pos, c);
    for (Colour c = White; c <= Black; ++c) EvaluateQueens(r, pos, c);
    for (Colour c = White; c <= Black; ++c) EvaluateKingSafety(r, pos, c);
}

/*
 * Sets up a position from command text, either a FEN gathered word by word up to "moves" or the
 * start position, then plays the remaining words as moves, each read in the position its
 * predecessors left.
 */
#include "board/positioncommand.h"

#include <string>

#include "board/fen.h"
#include "board/makemove.h"
#include "board/movetext.h"
#include "common/textio.h"

void ApplyMoveList(Position* pos, const char* text) {
    char word[80];
    for (;;) {
        text = ReadToken(text, word, sizeof word);
        if (!word[0]) return;
        const Move move = ParseLegalMove(pos, word);
        if (move == NoMove) return;
        UndoRecord undo;
        MakeMove(pos, move, &undo);
        RestartKeyHistoryAfterMove(pos);
    }
}

void HandlePosition(Position* pos, const char* text) {
    char word[80];
    text = ReadToken(text, word, sizeof word);
    if (WordIs(word, "fen")) {
        std::string fen;
        for (;;) {
            text = ReadToken(text, word, sizeof word);
            if (!word[0] || WordIs(word, "moves")) break;
            fen += word;
            fen += ' ';
        }
        // A refused FEN ends the command here, so its moves are not played.
        if (!SetPositionFromFen(pos, fen.c_str())) return;
    } else {
        if (*text == ' ') {
            text = ReadToken(text, word, sizeof word);
        } else {
            // With no further word the first one is cleared, so that the test for "moves" below
            // cannot match it.
            word[0] = '\0';
        }
        SetPositionFromFen(pos, StartPositionFen);
    }
    if (WordIs(word, "moves")) ApplyMoveList(pos, text);
}

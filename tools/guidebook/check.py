#!/usr/bin/env python3
"""Checker for Velkor's built-in opening guide (book/builtinguide.inc).

Self-contained (standard library only, own move generator).  Reads the
include file, replays every line from the initial position and verifies the
layout, the counts, move legality, the weight tables of the first plies and
the number of distinct (position, move) pairs.  Prints a summary and exits
with status 1 if anything is off.  Deterministic; never reads stdin.

Usage: check.py [path/to/builtinguide.inc]
"""

import os
import re
import sys

# ---------------------------------------------------------------------------
# Minimal chess rules
# ---------------------------------------------------------------------------
# Squares 0..63, a1 = 0, b1 = 1, ..., h8 = 63.  Pieces: "PNBRQK" white,
# "pnbrqk" black, "." empty.

FILES = "abcdefgh"

KNIGHT_STEPS = [(1, 2), (2, 1), (2, -1), (1, -2), (-1, -2), (-2, -1), (-2, 1), (-1, 2)]
KING_STEPS = [(1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0), (-1, -1), (0, -1), (1, -1)]
ROOK_DIRS = [(1, 0), (-1, 0), (0, 1), (0, -1)]
BISHOP_DIRS = [(1, 1), (1, -1), (-1, 1), (-1, -1)]


def sq_name(s):
    return FILES[s % 8] + str(s // 8 + 1)


def sq_parse(t):
    return FILES.index(t[0]) + 8 * (int(t[1]) - 1)


def _on_board(f, r):
    return 0 <= f < 8 and 0 <= r < 8


def is_white(p):
    return p.isupper()


def color_of(p):
    return None if p == "." else ("w" if p.isupper() else "b")


class Position:
    """Immutable-ish position: board (list of 64 chars), side ('w'/'b'),
    castling rights (subset of 'KQkq'), ep target square or None."""

    __slots__ = ("board", "side", "castling", "ep")

    def __init__(self, board, side, castling, ep):
        self.board = board
        self.side = side
        self.castling = castling
        self.ep = ep

    @staticmethod
    def initial():
        back = "RNBQKBNR"
        b = ["."] * 64
        for f in range(8):
            b[f] = back[f]
            b[8 + f] = "P"
            b[48 + f] = "p"
            b[56 + f] = back[f].lower()
        return Position(b, "w", "KQkq", None)

    # -- attacks ----------------------------------------------------------
    def attacked(self, s, by):
        """Is square s attacked by side `by`?"""
        b = self.board
        f0, r0 = s % 8, s // 8
        if by == "w":
            pawn, knight, bishop, rook, queen, king = "PNBRQK"
            pr = r0 - 1
        else:
            pawn, knight, bishop, rook, queen, king = "pnbrqk"
            pr = r0 + 1
        for df in (-1, 1):
            if _on_board(f0 + df, pr) and b[f0 + df + 8 * pr] == pawn:
                return True
        for df, dr in KNIGHT_STEPS:
            f, r = f0 + df, r0 + dr
            if _on_board(f, r) and b[f + 8 * r] == knight:
                return True
        for df, dr in KING_STEPS:
            f, r = f0 + df, r0 + dr
            if _on_board(f, r) and b[f + 8 * r] == king:
                return True
        for dirs, pieces in ((ROOK_DIRS, (rook, queen)), (BISHOP_DIRS, (bishop, queen))):
            for df, dr in dirs:
                f, r = f0 + df, r0 + dr
                while _on_board(f, r):
                    p = b[f + 8 * r]
                    if p != ".":
                        if p in pieces:
                            return True
                        break
                    f += df
                    r += dr
        return False

    def king_square(self, side):
        k = "K" if side == "w" else "k"
        return self.board.index(k)

    def in_check(self, side=None):
        side = side or self.side
        return self.attacked(self.king_square(side), "b" if side == "w" else "w")

    # -- move generation -------------------------------------------------
    def pseudo_moves(self):
        """Yield (from, to, promo) tuples; promo is a piece letter or ''."""
        b = self.board
        me = self.side
        opp = "b" if me == "w" else "w"
        for s in range(64):
            p = b[s]
            if p == "." or color_of(p) != me:
                continue
            f0, r0 = s % 8, s // 8
            up = p.upper()
            if up == "P":
                d = 1 if me == "w" else -1
                start = 1 if me == "w" else 6
                last = 7 if me == "w" else 0
                r1 = r0 + d
                if 0 <= r1 < 8 and b[f0 + 8 * r1] == ".":
                    if r1 == last:
                        for pr in "qrbn":
                            yield (s, f0 + 8 * r1, pr)
                    else:
                        yield (s, f0 + 8 * r1, "")
                        if r0 == start and b[f0 + 8 * (r0 + 2 * d)] == ".":
                            yield (s, f0 + 8 * (r0 + 2 * d), "")
                for df in (-1, 1):
                    f1 = f0 + df
                    if not _on_board(f1, r1):
                        continue
                    t = f1 + 8 * r1
                    if b[t] != "." and color_of(b[t]) == opp:
                        if r1 == last:
                            for pr in "qrbn":
                                yield (s, t, pr)
                        else:
                            yield (s, t, "")
                    elif t == self.ep:
                        yield (s, t, "")
            elif up in "NK":
                for df, dr in (KNIGHT_STEPS if up == "N" else KING_STEPS):
                    f, r = f0 + df, r0 + dr
                    if _on_board(f, r):
                        t = f + 8 * r
                        if b[t] == "." or color_of(b[t]) == opp:
                            yield (s, t, "")
                if up == "K":
                    yield from self._castles(s)
            else:
                dirs = (ROOK_DIRS if up == "R" else BISHOP_DIRS if up == "B"
                        else ROOK_DIRS + BISHOP_DIRS)
                for df, dr in dirs:
                    f, r = f0 + df, r0 + dr
                    while _on_board(f, r):
                        t = f + 8 * r
                        if b[t] == ".":
                            yield (s, t, "")
                        else:
                            if color_of(b[t]) == opp:
                                yield (s, t, "")
                            break
                        f += df
                        r += dr

    def _castles(self, s):
        b = self.board
        me = self.side
        opp = "b" if me == "w" else "w"
        home = 4 if me == "w" else 60
        if s != home:
            return
        rook = "R" if me == "w" else "r"
        kside, qside = ("K", "Q") if me == "w" else ("k", "q")
        if kside in self.castling and b[home + 3] == rook \
                and b[home + 1] == "." and b[home + 2] == "." \
                and not self.attacked(home, opp) and not self.attacked(home + 1, opp) \
                and not self.attacked(home + 2, opp):
            yield (home, home + 2, "")
        if qside in self.castling and b[home - 4] == rook \
                and b[home - 1] == "." and b[home - 2] == "." and b[home - 3] == "." \
                and not self.attacked(home, opp) and not self.attacked(home - 1, opp) \
                and not self.attacked(home - 2, opp):
            yield (home, home - 2, "")

    def play(self, m):
        """Return the position after move m = (from, to, promo); no legality test."""
        fr, to, promo = m
        b = list(self.board)
        p = b[fr]
        me = self.side
        ep = None
        if p.upper() == "P":
            if to == self.ep and b[to] == "." and (to - fr) % 8 != 0:
                b[to - 8 if me == "w" else to + 8] = "."
            if abs(to - fr) == 16:
                ep = (fr + to) // 2
        if p.upper() == "K" and abs(to - fr) == 2:
            if to > fr:
                b[fr + 1], b[fr + 3] = b[fr + 3], "."
            else:
                b[fr - 1], b[fr - 4] = b[fr - 4], "."
        b[to] = p
        b[fr] = "."
        if promo:
            b[to] = promo.upper() if me == "w" else promo.lower()
        c = self.castling
        for sq, right in ((4, "KQ"), (60, "kq"), (0, "Q"), (7, "K"), (56, "q"), (63, "k")):
            if fr == sq or to == sq:
                for ch in right:
                    c = c.replace(ch, "")
        return Position(b, "b" if me == "w" else "w", c, ep)

    def legal_moves(self):
        res = []
        for m in self.pseudo_moves():
            nxt = self.play(m)
            if not nxt.in_check(self.side):
                res.append(m)
        return res

    def ep_capture_possible(self, legal=True):
        """True if the side to move can capture en passant right now."""
        if self.ep is None:
            return False
        pawn = "P" if self.side == "w" else "p"
        for m in self.pseudo_moves():
            if m[1] == self.ep and self.board[m[0]] == pawn:
                if not legal or not self.play(m).in_check(self.side):
                    return True
        return False

    def key(self, legal_ep=True):
        """Identity of the position: placement, side, castling rights and the
        en-passant square only when an en-passant capture is available."""
        ep = self.ep if self.ep_capture_possible(legal_ep) else None
        return ("".join(self.board), self.side, self.castling, ep)

    def fen(self):
        rows = []
        for r in range(7, -1, -1):
            row, empty = "", 0
            for f in range(8):
                p = self.board[f + 8 * r]
                if p == ".":
                    empty += 1
                else:
                    if empty:
                        row += str(empty)
                        empty = 0
                    row += p
            if empty:
                row += str(empty)
            rows.append(row)
        return "%s %s %s %s 0 1" % ("/".join(rows), self.side, self.castling or "-",
                                    sq_name(self.ep) if self.ep is not None else "-")


def position_from_fen(fen):
    parts = fen.split()
    b = ["."] * 64
    for i, row in enumerate(parts[0].split("/")):
        f = 0
        for ch in row:
            if ch.isdigit():
                f += int(ch)
            else:
                b[f + 8 * (7 - i)] = ch
                f += 1
    ep = None if parts[3] == "-" else sq_parse(parts[3])
    return Position(b, parts[1], "" if parts[2] == "-" else parts[2], ep)


def perft(pos, depth):
    if depth == 0:
        return 1
    return sum(perft(pos.play(m), depth - 1) for m in pos.legal_moves())


# Well-known perft figures, used to test the move generator before trusting it.
PERFT_TESTS = [
    ("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 3, 8902),
    ("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 2, 2039),
    ("8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 3, 2812),
    ("r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 2, 264),
]


def move_str(m):
    return sq_name(m[0]) + sq_name(m[1]) + m[2]


# ---------------------------------------------------------------------------
# Requirements of the built-in guide
# ---------------------------------------------------------------------------

LINE_COUNT = 977
MOVE_TOTAL = 17523
MARK_TOTAL = 505
MIN_MOVES, MAX_MOVES = 3, 38
MIN_CHARS, MAX_CHARS = 14, 190
MAX_PAIRS = 8814
FIRST_LINE = "b1c3? c7c5 e2e4 b8c6 f2f4? e7e6 g1f3 d7d5 f1b5 g8e7"
GROUPS = [("b1c3", 2), ("b2b3", 2), ("b2b4", 3), ("c2c4", 55), ("d2d4", 324),
          ("e2e3", 4), ("e2e4", 535), ("f2f4", 2), ("g1f3", 46), ("g2g3", 3),
          ("g2g4", 1)]
UNMARKED_GROUPS = {"c2c4", "d2d4", "e2e4", "g1f3"}
WEIGHT_TABLES = [
    ((), {"e2e4": 535, "d2d4": 324, "c2c4": 55, "g1f3": 46, "g2g4": -100,
          "b1c3": -200, "b2b3": -200, "f2f4": -200, "b2b4": -300, "g2g3": -300,
          "e2e3": -400}),
    (("e2e4",), {"e7e5": 197, "c7c5": 152, "c7c6": 76, "e7e6": 62, "g7g6": -200,
                 "g8f6": -500, "b8c6": -600, "d7d6": -1500, "d7d5": -2000}),
    (("d2d4",), {"g8f6": 177, "d7d5": 121, "e7e6": 4, "c7c6": -100, "g7g6": -100,
                 "d7d6": -200, "c7c5": -400, "f7f5": -1400}),
]
WORD_RE = re.compile(r"^[a-h][1-8][a-h][1-8]\??$")
LITERAL_RE = re.compile(r'^"([^"\\]*)",$')


class Report:
    def __init__(self):
        self.failures = []

    def check(self, ok, label, detail=""):
        print("[%s] %s%s" % ("ok" if ok else "FAIL", label, (": " + detail) if detail else ""))
        if not ok:
            self.failures.append(label)
        return ok


def read_lines(path, rep):
    with open(path, encoding="ascii") as fh:
        raw = fh.read().split("\n")
    if raw and raw[-1] == "":
        raw.pop()
    lines = []
    bad = []
    for i, r in enumerate(raw):
        if i == 0 and r.startswith("//"):
            continue
        m = LITERAL_RE.match(r)
        if not m:
            bad.append(i + 1)
            continue
        lines.append(m.group(1))
    rep.check(not bad, "file layout (one string literal plus comma per line)",
              "bad file lines %s" % bad[:10] if bad else "%d literals" % len(lines))
    return lines


def replay(text, legal_ep=True):
    """Replay one guide line.  Returns (list of (key, move, weight), error)."""
    pos = Position.initial()
    out = []
    for n, word in enumerate(text.split(" ")):
        if not WORD_RE.match(word):
            return out, "word %d %r is not a move word" % (n + 1, word)
        mv = word.rstrip("?")
        m = (sq_parse(mv[:2]), sq_parse(mv[2:4]), "")
        if m not in pos.legal_moves():
            return out, "word %d %r is not legal (or would need a promotion)" % (n + 1, word)
        out.append((pos.key(legal_ep), mv, -100 if word.endswith("?") else 1))
        pos = pos.play(m)
    return out, None


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    path = argv[1] if len(argv) > 1 else os.path.join(here, "..", "..", "book", "builtinguide.inc")
    rep = Report()
    print("Checking %s" % os.path.normpath(path))
    got = [perft(position_from_fen(f), d) for f, d, _ in PERFT_TESTS]
    rep.check(got == [n for _, _, n in PERFT_TESTS], "move generator self-test (perft)",
              " ".join(str(g) for g in got))
    lines = read_lines(path, rep)

    # -- counts and shapes --------------------------------------------------
    rep.check(len(lines) == LINE_COUNT, "line count", "%d (want %d)" % (len(lines), LINE_COUNT))
    words = [ln.split(" ") for ln in lines]
    shape_bad = [i + 1 for i, ln in enumerate(lines)
                 if ln != ln.strip() or "  " in ln or "\t" in ln or not ln]
    rep.check(not shape_bad, "single blanks, no leading/trailing blank", str(shape_bad[:10]) if shape_bad else "")
    nmoves = [len(w) for w in words]
    nchars = [len(ln) for ln in lines]
    rep.check(all(MIN_MOVES <= n <= MAX_MOVES for n in nmoves), "moves per line within %d..%d" % (MIN_MOVES, MAX_MOVES),
              "min %d max %d" % (min(nmoves), max(nmoves)))
    rep.check(min(nmoves) == MIN_MOVES and max(nmoves) == MAX_MOVES, "move-count extremes reached",
              "%d lines with %d moves, %d lines with %d moves" % (nmoves.count(MIN_MOVES), MIN_MOVES,
                                                              nmoves.count(MAX_MOVES), MAX_MOVES))
    rep.check(all(MIN_CHARS <= n <= MAX_CHARS for n in nchars), "characters per line within %d..%d" % (MIN_CHARS, MAX_CHARS),
              "min %d max %d" % (min(nchars), max(nchars)))
    rep.check(min(nchars) == MIN_CHARS and max(nchars) == MAX_CHARS, "character-count extremes reached",
              "%d lines of %d chars, %d lines of %d chars" % (nchars.count(MIN_CHARS), MIN_CHARS,
                                                          nchars.count(MAX_CHARS), MAX_CHARS))
    total = sum(nmoves)
    marks = sum(w.endswith("?") for ws in words for w in ws)
    rep.check(total == MOVE_TOTAL, "total move words", "%d (want %d)" % (total, MOVE_TOTAL))
    rep.check(marks == MARK_TOTAL, "words marked '?'", "%d (want %d)" % (marks, MARK_TOTAL))
    badw = [(i + 1, w) for i, ws in enumerate(words) for w in ws if not WORD_RE.match(w)]
    rep.check(not badw, "move words well formed (no other marks, no promotions)", str(badw[:5]) if badw else "")
    dups = len(lines) - len(set(lines))
    rep.check(dups == 0, "no duplicate lines", "%d duplicates" % dups)
    rep.check(bool(lines) and lines[0] == FIRST_LINE, "first line", repr(lines[0]) if lines else "none")

    # -- groups ---------------------------------------------------------------
    firsts = [w[0].rstrip("?") for w in words]
    runs = []
    for f in firsts:
        if runs and runs[-1][0] == f:
            runs[-1][1] += 1
        else:
            runs.append([f, 1])
    rep.check([tuple(r) for r in runs] == GROUPS, "groups by first move, order and sizes",
              " ".join("%s:%d" % tuple(r) for r in runs))
    mark_bad = [i + 1 for i, w in enumerate(words)
                if w[0].endswith("?") == (w[0].rstrip("?") in UNMARKED_GROUPS)]
    rep.check(not mark_bad, "first move marked exactly outside c2c4/d2d4/e2e4/g1f3",
              "bad lines %s" % mark_bad[:10] if mark_bad else "")

    # -- legality and weights ------------------------------------------------
    weights = {}
    marked_pairs, plain_pairs = set(), set()
    illegal = []
    for i, ln in enumerate(lines):
        entries, err = replay(ln)
        if err:
            illegal.append("line %d: %s" % (i + 1, err))
        for key, mv, w in entries:
            weights[(key, mv)] = weights.get((key, mv), 0) + w
            (marked_pairs if w < 0 else plain_pairs).add((key, mv))
    rep.check(not illegal, "every move legal", "; ".join(illegal[:5]) if illegal else "%d lines replayed" % len(lines))

    for prefix, want in WEIGHT_TABLES:
        pos = Position.initial()
        for mv in prefix:
            pos = pos.play((sq_parse(mv[:2]), sq_parse(mv[2:4]), ""))
        k = pos.key()
        got = {mv: w for (kk, mv), w in weights.items() if kk == k}
        label = "weights at start" if not prefix else "weights after 1." + prefix[0]
        detail = " ".join("%s %d" % (mv, w) for mv, w in sorted(got.items(), key=lambda x: -x[1]))
        rep.check(got == want, label, detail)

    npairs = len(weights)
    rep.check(npairs <= MAX_PAIRS, "distinct (position, move) pairs", "%d (limit %d)" % (npairs, MAX_PAIRS))
    mixed = marked_pairs & plain_pairs
    rep.check(not mixed, "no pair both marked and unmarked", "%d mixed pairs" % len(mixed))

    # Cross-check the en-passant convention: the pair count must not depend on
    # whether a pinned pawn's en-passant capture counts.
    pseudo = set()
    for ln in lines:
        entries, err = replay(ln, legal_ep=False)
        pseudo.update((k, mv) for k, mv, _ in entries)
    rep.check(len(pseudo) == npairs, "pair count independent of pinned-pawn en passant",
              "%d vs %d" % (len(pseudo), npairs))
    npos = len({k for k, _ in weights})
    print("positions %d, marked pairs %d, lines %d, moves %d, marks %d, chars %d..%d, moves %d..%d"
          % (npos, len(marked_pairs), len(lines), total, marks, min(nchars), max(nchars), min(nmoves), max(nmoves)))

    if rep.failures:
        print("FAILED: %d check(s): %s" % (len(rep.failures), ", ".join(rep.failures)))
        return 1
    print("ALL CHECKS PASSED")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

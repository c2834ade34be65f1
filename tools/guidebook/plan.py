#!/usr/bin/env python3
"""Plans the final shape of every guide line and writes extend.json.

For each theory line: where to stop the theory (never inside the part shared
with other lines, never at or after a move the engine refutes), and whether to
add a tempting mistake ('?') with its refutation, or a best-play continuation.
The plan hits the book's totals exactly (line lengths, move and mark counts).
Engine results are cached (analysis_cache.json), so re-running is cheap.
"""

import json
import os
import sys

from build import theory_lines, HERE
from check import Position, sq_parse, MOVE_TOTAL, MARK_TOTAL, MAX_MOVES, MAX_CHARS
import engine
import mistakes

BAD_DROP = 150


def positions(ws):
    pos = Position.initial()
    out = [pos.fen()]
    for w in ws:
        mv = w.rstrip("?")
        pos = pos.play((sq_parse(mv[:2]), sq_parse(mv[2:4]), ""))
        out.append(pos.fen())
    return out


def chars(nmoves, nmarks):
    return 5 * nmoves - 1 + nmarks


def lcp(a, b):
    n = 0
    for x, y in zip(a, b):
        if x != y:
            break
        n += 1
    return n


def branch_depths(strs):
    order = sorted(range(len(strs)), key=lambda i: strs[i])
    b = [0] * len(strs)
    for k in range(len(order) - 1):
        i, j = order[k], order[k + 1]
        l = lcp(strs[i], strs[j])
        b[i] = max(b[i], l)
        b[j] = max(b[j], l)
    return b


def first_bad(lines, fens_per_line):
    """Index of the first unmarked move losing >= BAD_DROP (depth 12, confirmed at 16)."""
    allf = sorted({f for fl in fens_per_line for f in fl})
    ev = {f: r[0][1] for f, r in zip(allf, engine.run_parallel([(f, 12, 1, None) for f in allf]))}

    def drop(a, b, e):
        if e[b] <= -90000 or e[a] >= 90000:
            return 0
        return e[a] + e[b]
    cand = set()
    for (ws, _), fl in zip(lines, fens_per_line):
        for k, w in enumerate(ws):
            if not w.endswith("?") and drop(fl[k], fl[k + 1], ev) >= BAD_DROP:
                cand.add((fl[k], fl[k + 1]))
    cl = sorted({f for p in cand for f in p})
    ev2 = {f: r[0][1] for f, r in zip(cl, engine.run_parallel([(f, 16, 1, None) for f in cl]))}
    conf = {p for p in cand if drop(p[0], p[1], ev2) >= BAD_DROP}
    out = []
    for (ws, _), fl in zip(lines, fens_per_line):
        p = len(ws)
        for k, w in enumerate(ws):
            if not w.endswith("?") and (fl[k], fl[k + 1]) in conf:
                p = k
                break
        out.append(p)
    return out


def main():
    lines = theory_lines()
    n = len(lines)
    strs = [tuple(w.rstrip("?") for w in ws) for ws, _ in lines]
    fl = [positions(ws) for ws, _ in lines]
    b = branch_depths(strs)
    bad = first_bad(lines, fl)
    lo, hi = [], []
    for i, (ws, where) in enumerate(lines):
        l = min(b[i] + 1, len(ws))
        h = min(len(ws), bad[i], MAX_MOVES)
        while h > l and chars(h, sum(w.endswith("?") for w in ws[:h])) > MAX_CHARS:
            h -= 1
        if h < l:
            h = l
        lo.append(l)
        hi.append(h)

    def marks_upto(i, c):
        return sum(w.endswith("?") for w in lines[i][0][:c])

    # Preliminary target cut: cap T so that theory plus ~3 moves per mistake fit.
    def total_for(T):
        return sum(min(max(T, lo[i]), hi[i]) for i in range(n))
    est_mistakes = 280
    T = 1
    while total_for(T + 1) + est_mistakes * 3 <= MOVE_TOTAL:
        T += 1
    print("cap T =", T, "theory total", total_for(T))
    c0 = [min(max(T, lo[i]), hi[i]) for i in range(n)]

    # Candidate mistake positions.
    cand_pos = {}
    for i in range(n):
        cs = []
        for d in (0, -1, 1, -2, 2, -3):
            c = c0[i] + d
            if lo[i] <= c <= hi[i] and c not in cs:
                cs.append(c)
        cand_pos[i] = cs
    fens = sorted({fl[i][c] for i in range(n) for c in cand_pos[i]})
    print("analysing", len(fens), "positions for mistakes")
    found = mistakes.find_mistakes(fens)

    best = {}
    for i in range(n):
        opts = []
        for rank, c in enumerate(cand_pos[i]):
            m = found.get(fl[i][c])
            if m and c + 2 <= MAX_MOVES:
                q = rank * 10 + abs(m["drop"] - 200) / 20.0
                opts.append((q, c, m))
        if opts:
            best[i] = min(opts, key=lambda t: t[0])

    # The long line: exactly one mark, extended by best play to MAX_MOVES.
    long_i = None
    for i in range(n):
        ws = lines[i][0]
        if sum(w.endswith("?") for w in ws) == 1 and ws[0] == "d2d4" and ws[1] == "f7f5?" and hi[i] >= 16:
            if long_i is None or hi[i] > hi[long_i]:
                long_i = i
    fl_long = fl[long_i][hi[long_i]]
    cont = mistakes.continuations([fl_long], MAX_MOVES - hi[long_i])[fl_long]
    if hi[long_i] + len(cont) < MAX_MOVES:
        raise SystemExit("long line continuation too short")

    short_i = [i for i in range(n) if len(lines[i][0]) == 3]
    fixed = set(short_i) | {long_i}

    # Choose mistake lines until the mark total is reached.
    def theory_marks(cuts):
        return sum(marks_upto(i, cuts[i]) for i in range(n))
    cuts = list(c0)
    cuts[long_i] = hi[long_i]
    for i in short_i:
        cuts[i] = len(lines[i][0])
    ranked = sorted((q, i) for i, (q, c, m) in best.items() if i not in fixed)
    chosen = {}
    for q, i in ranked:
        c = best[i][1]
        trial = list(cuts)
        for j in chosen:
            trial[j] = chosen[j]
        trial[i] = c
        if theory_marks(trial) + len(chosen) + 1 > MARK_TOTAL:
            continue
        chosen[i] = c
        if theory_marks(trial) + len(chosen) == MARK_TOTAL:
            break
    for j, c in chosen.items():
        cuts[j] = c
    tm = theory_marks(cuts)
    print("mistake lines", len(chosen), "theory marks", tm, "total marks", tm + len(chosen))
    if tm + len(chosen) != MARK_TOTAL:
        raise SystemExit("cannot hit mark total")

    # Lengths: refutation plies r for mistake lines, cuts for the others.
    r = {j: 1 for j in chosen}
    free = [i for i in range(n) if i not in fixed and i not in chosen]

    def total():
        t = sum(cuts[i] for i in range(n)) + len(cont)
        t += sum(1 + r[j] for j in chosen)
        return t
    # start mistake refutations at up to 3 plies
    for j in chosen:
        r[j] = max(1, min(3, len(best[j][2]["refutation"]), MAX_MOVES - cuts[j] - 1))
    # adjust free cuts toward the total; marks must not change
    free_marks = {i: marks_upto(i, cuts[i]) for i in free}
    t = total()
    step = 0
    while t != MOVE_TOTAL and step < 100000:
        step += 1
        moved = False
        if t > MOVE_TOTAL:
            # shorten the longest free lines first
            for i in sorted(free, key=lambda i: -cuts[i]):
                if cuts[i] > lo[i] and marks_upto(i, cuts[i] - 1) == free_marks[i]:
                    cuts[i] -= 1
                    moved = True
                    break
        else:
            for i in sorted(free, key=lambda i: cuts[i]):
                if cuts[i] < hi[i] and marks_upto(i, cuts[i] + 1) == free_marks[i] \
                        and chars(cuts[i] + 1, free_marks[i]) <= MAX_CHARS:
                    cuts[i] += 1
                    moved = True
                    break
            if not moved:
                for j in sorted(chosen, key=lambda j: r[j]):
                    if r[j] < min(6, len(best[j][2]["refutation"])) and cuts[j] + 1 + r[j] < MAX_MOVES \
                            and chars(cuts[j] + 2 + r[j], marks_upto(j, cuts[j]) + 1) <= MAX_CHARS:
                        r[j] += 1
                        moved = True
                        break
        if not moved:
            raise SystemExit("cannot hit move total (at %d)" % t)
        t = total()
    print("total moves", t)

    plan = {}
    for i in range(n):
        key = " ".join(lines[i][0])
        entry = {"cut": cuts[i], "suffix": []}
        if i == long_i:
            entry["suffix"] = cont
        elif i in chosen:
            m = best[i][2]
            entry["suffix"] = [m["move"] + "?"] + m["refutation"][:r[i]]
            entry["why"] = "drop %d (best %s %d, this %d)" % (m["drop"], m["best"], m["best_score"], m["score"])
        plan[key] = entry
    with open(os.path.join(HERE, "extend.json"), "w") as fh:
        json.dump({"lines": plan}, fh, indent=1, sort_keys=True)
    engine.shutdown()
    print("wrote extend.json")


if __name__ == "__main__":
    main()

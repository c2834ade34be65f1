#!/usr/bin/env python3
"""Engine audit of the variation trees: flags unmarked moves that lose much
(possible typos in the theory) and marked moves that lose little."""
import sys
from build import theory_lines, final_lines
from check import Position, sq_parse
import engine

DEPTH = int(sys.argv[1]) if len(sys.argv) > 1 else 13
lines = final_lines() if "--final" in sys.argv else theory_lines()
fens = {}
moves = []  # (fen_before, fen_after, word, where, ply)
for ws, where in lines:
    pos = Position.initial()
    for i, w in enumerate(ws):
        mv = w.rstrip("?")
        nxt = pos.play((sq_parse(mv[:2]), sq_parse(mv[2:4]), ""))
        fb, fa = pos.fen(), nxt.fen()
        fens[fb] = 1
        fens[fa] = 1
        moves.append((fb, fa, w, where, i))
        pos = nxt
jobs = [(f, DEPTH, 1, None) for f in fens]
res = engine.run_parallel(jobs)
ev = {f: r[0][1] for f, r in zip(fens, res)}
engine.shutdown()
seen = set()
bad = []
for fb, fa, w, where, i in moves:
    if (fb, w) in seen:
        continue
    seen.add((fb, w))
    drop = ev[fb] + ev[fa]   # eval before (mover) minus eval after (mover) = ev[fb] - (-ev[fa])
    bad.append((drop, w, where, i, ev[fb], -ev[fa]))
bad.sort(reverse=True)
print("unmarked moves losing most:")
n = 0
for d, w, where, i, b, a in bad:
    if not w.endswith("?") and d >= 120:
        print("  drop %5d  %-7s ply %2d  %s  (before %d after %d)" % (d, w, i + 1, where, b, a))
        n += 1
print("count unmarked >=120:", n)
print("marked moves losing least:")
for d, w, where, i, b, a in sorted(bad):
    if w.endswith("?") and d < 40:
        print("  drop %5d  %-7s ply %2d  %s" % (d, w, i + 1, where))

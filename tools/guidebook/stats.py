#!/usr/bin/env python3
"""Quick statistics of the variation trees (theory only, or with continuations)."""

import collections
import sys

from build import theory_lines, final_lines
from check import Position, sq_parse


def main():
    use_final = "--final" in sys.argv
    lines = final_lines() if use_final else theory_lines()
    groups = collections.Counter()
    replies = collections.Counter()
    words = marks = 0
    pairs = {}
    marked, plain = set(), set()
    lens = []
    for ws, where in lines:
        groups[ws[0]] += 1
        if ws[0] in ("e2e4", "d2d4") and len(ws) > 1:
            replies[(ws[0], ws[1])] += 1
        words += len(ws)
        lens.append(len(ws))
        marks += sum(w.endswith("?") for w in ws)
        pos = Position.initial()
        for w in ws:
            mv = w.rstrip("?")
            k = (pos.key(), mv)
            pairs[k] = pairs.get(k, 0) + 1
            (marked if w.endswith("?") else plain).add(k)
            pos = pos.play((sq_parse(mv[:2]), sq_parse(mv[2:4]), ""))
    print("lines %d words %d marks %d distinct pairs %d savings %d" %
          (len(lines), words, marks, len(pairs), words - len(pairs)))
    print("avg len %.2f min %d max %d" % (words / max(1, len(lines)), min(lens), max(lens)))
    print("groups:", " ".join("%s:%d" % kv for kv in sorted(groups.items())))
    for g in ("e2e4", "d2d4"):
        print(g, " ".join("%s:%d" % (k[1], v) for k, v in sorted(replies.items()) if k[0] == g))
    mixed = marked & plain
    if mixed:
        print("MIXED pairs:", len(mixed))
    dup = collections.Counter(" ".join(w) for w, _ in lines)
    for k, v in dup.items():
        if v > 1:
            print("DUP", k)
    if "-v" in sys.argv:
        import build
        byfile = collections.defaultdict(lambda: [0, 0, 0])
        for ws, where in lines:
            f = where.split(":")[0]
            byfile[f][0] += 1
            byfile[f][1] += len(ws)
            byfile[f][2] += sum(w.endswith("?") for w in ws)
        for f, (n, w, m) in byfile.items():
            print("  %-14s lines %4d words %5d marks %4d" % (f, n, w, m))


if __name__ == "__main__":
    main()

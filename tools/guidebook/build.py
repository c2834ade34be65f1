#!/usr/bin/env python3
"""Builds book/builtinguide.inc from the variation trees in lines/*.txt.

Tree files: one node per text line, SAN moves separated by blanks, a '?'
appended to a move lowers it in the guide.  A node continues the nearest
previous node that is indented less; a node without children ends a guide
line, and a node containing the token '$' also ends one (its children go on).
'#' starts a comment.

The shape of each line (where the theory stops, and an engine-checked
tempting mistake with its refutation, or a best-play continuation) comes from
extend.json, written by plan.py; build.py itself never runs an engine.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from check import Position, move_str  # noqa: E402
from sanlib import parse_san_lenient  # noqa: E402

TREE_FILES = [
    "b1c3.txt", "b2b3.txt", "b2b4.txt", "c2c4.txt",
    "d4_nf6.txt", "d4_d5.txt", "d4_other.txt",
    "e2e3.txt",
    "e4_e5.txt", "e4_c5.txt", "e4_c6.txt", "e4_e6.txt", "e4_other.txt",
    "f2f4.txt", "g1f3.txt", "g2g3.txt", "g2g4.txt",
]


class Node:
    def __init__(self, indent, tokens, where):
        self.indent = indent
        self.tokens = tokens
        self.where = where
        self.children = []
        self.ends_line = "$" in tokens


def parse_tree_file(path):
    roots, stack = [], []
    with open(path) as fh:
        for no, raw in enumerate(fh, 1):
            text = raw.split("#", 1)[0].rstrip()
            if not text.strip():
                continue
            indent = len(text) - len(text.lstrip(" "))
            toks = [t for t in text.split() if not t.rstrip(".").isdigit()]
            node = Node(indent, toks, "%s:%d" % (os.path.basename(path), no))
            while stack and stack[-1].indent >= indent:
                stack.pop()
            (stack[-1].children if stack else roots).append(node)
            stack.append(node)
    return roots


def expand(nodes, pos, prefix, out):
    """Depth-first walk; appends (coordinate words list, source) per guide line."""
    for node in nodes:
        p = pos
        words = list(prefix)
        for tok in node.tokens:
            if tok == "$":
                continue
            try:
                m = parse_san_lenient(p, tok)
            except ValueError as e:
                ERRORS.append("%s: %s" % (node.where, e))
                break
            words.append(move_str(m) + ("?" if tok.endswith("?") else ""))
            p = p.play(m)
        else:
            if node.ends_line or not node.children:
                out.append((words, node.where))
            expand(node.children, p, words, out)


ERRORS = []


def theory_lines():
    out = []
    for name in TREE_FILES:
        path = os.path.join(HERE, "lines", name)
        if os.path.exists(path):
            expand(parse_tree_file(path), Position.initial(), [], out)
    if ERRORS:
        raise SystemExit("\n".join(ERRORS))
    return out


def load_extensions():
    path = os.path.join(HERE, "extend.json")
    if os.path.exists(path):
        with open(path) as fh:
            return json.load(fh)
    return {}


def final_lines():
    """Theory lines shaped by the plan in extend.json (cut point plus suffix)."""
    theory = theory_lines()
    plan = load_extensions().get("lines", {})
    result = []
    missing = 0
    for words, where in theory:
        entry = plan.get(" ".join(words))
        if entry is None:
            missing += 1
            result.append((words, where))
            continue
        result.append((words[:entry["cut"]] + entry["suffix"], where))
    if missing and plan:
        print("warning: %d lines not in extend.json" % missing, file=sys.stderr)
    return result


def write_inc(lines, path):
    with open(path, "w") as fh:
        fh.write("// Velkor built-in opening guide: one line of play per string (coordinate moves, '?' = avoid).\n")
        for words, _ in lines:
            fh.write('"%s",\n' % " ".join(words))


def main():
    lines = final_lines()
    dest = os.path.join(HERE, "..", "..", "book", "builtinguide.inc")
    write_inc(lines, dest)
    print("wrote %d lines to %s" % (len(lines), os.path.normpath(dest)))


if __name__ == "__main__":
    main()

"""Engine help for the guide: tempting mistakes and continuations.

A "tempting mistake" in a position is a move that a shallow search ranks
near the top but a deeper search shows to lose at least a pawn against the
best move.  Such moves are added to guide lines with the '?' mark, followed by
the engine's refutation, so Velkor avoids them and knows how to punish them.
"""

from check import Position, sq_parse
import engine

SHALLOW = 6
DEEP = 15
MIN_DROP = 100
MAX_DROP = 450
TEMPT = 60        # shallow score at most this much below the shallow best


def legal_word(pos, w):
    m = (sq_parse(w[:2]), sq_parse(w[2:4]), "")
    return len(w) == 4 and m in pos.legal_moves()


def replay(words):
    pos = Position.initial()
    for w in words:
        mv = w.rstrip("?")
        pos = pos.play((sq_parse(mv[:2]), sq_parse(mv[2:4]), ""))
    return pos


def clean_pv(pos, pv, n):
    """Legal, promotion-free prefix of an engine line, at most n plies."""
    out = []
    for w in pv[:n]:
        if not legal_word(pos, w):
            break
        out.append(w)
        pos = pos.play((sq_parse(w[:2]), sq_parse(w[2:4]), ""))
    return out


def find_mistakes(fens):
    """fens: list of FEN strings. Returns {fen: mistake dict or None}."""
    fens = sorted(set(fens))
    deep = dict(zip(fens, engine.run_parallel([(f, DEEP, 1, None) for f in fens])))
    shallow = dict(zip(fens, engine.run_parallel([(f, SHALLOW, 5, None) for f in fens])))
    jobs = []
    cands = {}
    for f in fens:
        best, sb = deep[f][0][0], deep[f][0][1]
        sh = shallow[f]
        if not sh or abs(sb) > 250:      # only in balanced-ish positions
            cands[f] = []
            continue
        top = sh[0][1]
        cs = [(m, s) for m, s, _ in sh if m != best and s >= top - TEMPT and len(m) == 4]
        cands[f] = cs[:3]
        for m, _ in cands[f]:
            jobs.append((f, DEEP, 1, [m]))
    res = dict(zip([(j[0], j[3][0]) for j in jobs], engine.run_parallel(jobs)))
    found = {}
    after_jobs = []
    for f in fens:
        sb = deep[f][0][1]
        pick = None
        for m, s_sh in cands[f]:
            sm = res[(f, m)][0][1]
            drop = sb - sm
            if MIN_DROP <= drop <= MAX_DROP:
                pick = {"move": m, "drop": drop, "shallow": s_sh, "best": deep[f][0][0],
                        "best_score": sb, "score": sm}
                break
        found[f] = pick
    # refutations
    from sanlib import from_fen
    for f, p in found.items():
        if p:
            pos = from_fen(f)
            nxt = pos.play((sq_parse(p["move"][:2]), sq_parse(p["move"][2:4]), ""))
            p["after"] = nxt.fen()
            after_jobs.append((p["after"], DEEP, 1, None))
    ares = dict(zip([j[0] for j in after_jobs], engine.run_parallel(after_jobs)))
    for f, p in found.items():
        if p:
            nxt = from_fen(p["after"])
            p["refutation"] = clean_pv(nxt, ares[p["after"]][0][2], 8)
    return found


def continuations(fens, plies):
    """Engine best-play continuation (move by move) of up to `plies` plies."""
    from sanlib import from_fen
    lines = {f: [] for f in fens}
    cur = {f: f for f in fens}
    for _ in range(plies):
        todo = [f for f in fens if cur[f]]
        if not todo:
            break
        res = engine.run_parallel([(cur[f], DEEP, 1, None) for f in todo])
        for f, r in zip(todo, res):
            pos = from_fen(cur[f])
            w = r[0][0] if r else None
            if not w or len(w) != 4 or not legal_word(pos, w) or abs(r[0][1]) > 90000:
                cur[f] = None
                continue
            lines[f].append(w)
            cur[f] = pos.play((sq_parse(w[:2]), sq_parse(w[2:4]), "")).fen()
    return lines

"""SAN reading/writing on top of the checker's move generator (generator use only)."""

from check import Position, sq_name, sq_parse, move_str, FILES, position_from_fen


def from_fen(fen):
    return position_from_fen(fen)


def san(pos, m, legal=None):
    legal = legal if legal is not None else pos.legal_moves()
    fr, to, promo = m
    p = pos.board[fr].upper()
    if p == "K" and abs(to - fr) == 2:
        s = "O-O" if to > fr else "O-O-O"
    elif p == "P":
        s = ""
        if fr % 8 != to % 8:
            s = FILES[fr % 8] + "x"
        s += sq_name(to)
        if promo:
            s += "=" + promo.upper()
    else:
        s = p
        others = [o for o in legal if o != m and o[1] == to and pos.board[o[0]].upper() == p]
        if others:
            if all(o[0] % 8 != fr % 8 for o in others):
                s += FILES[fr % 8]
            elif all(o[0] // 8 != fr // 8 for o in others):
                s += str(fr // 8 + 1)
            else:
                s += sq_name(fr)
        if pos.board[to] != ".":
            s += "x"
        s += sq_name(to)
    nxt = pos.play(m)
    if nxt.in_check():
        s += "#" if not nxt.legal_moves() else "+"
    return s


def parse_san(pos, text):
    """Return the legal move for SAN `text` (marks like ?, !, +, # ignored)."""
    t = text.rstrip("?!+#")
    legal = pos.legal_moves()
    table = {}
    for m in legal:
        s = san(pos, m, legal).rstrip("+#")
        table[s] = m
    if t in table:
        return table[t]
    t2 = t.replace("0-0-0", "O-O-O").replace("0-0", "O-O")
    if t2 in table:
        return table[t2]
    # coordinate notation fallback
    if len(t) == 4 and t[0] in FILES and t[2] in FILES:
        m = (sq_parse(t[:2]), sq_parse(t[2:]), "")
        if m in legal:
            return m
    raise ValueError("illegal/unknown move %r in %s (legal: %s)"
                     % (text, pos.fen(), " ".join(sorted(table))))


def perft(pos, d):
    if d == 0:
        return 1
    n = 0
    for m in pos.legal_moves():
        n += perft(pos.play(m), d - 1)
    return n


import re as _re
_SAN_RE = _re.compile(r"^([NBRQK])?([a-h])?([1-8])?(x)?([a-h][1-8])(=[NBRQ])?$")


def parse_san_lenient(pos, text):
    """Like parse_san but tolerant of superfluous disambiguation or a missing 'x'."""
    try:
        return parse_san(pos, text)
    except ValueError:
        pass
    t = text.rstrip("?!+#")
    m = _SAN_RE.match(t)
    if not m:
        raise ValueError("unparsable move %r in %s" % (text, pos.fen()))
    piece, ff, fr, _x, dest, _promo = m.groups()
    piece = piece or "P"
    to = sq_parse(dest)
    cands = []
    for mv in pos.legal_moves():
        if mv[1] != to or pos.board[mv[0]].upper() != piece:
            continue
        if ff and FILES[mv[0] % 8] != ff:
            continue
        if fr and str(mv[0] // 8 + 1) != fr:
            continue
        cands.append(mv)
    if len(cands) == 1:
        return cands[0]
    raise ValueError("illegal/ambiguous move %r in %s (%d candidates)" % (text, pos.fen(), len(cands)))

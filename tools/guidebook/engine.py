"""Small UCI client used by the guide tools to consult an analysis engine.

Only the generator side uses it (the checker never does).  Results are cached
in analysis_cache.json so rebuilding is reproducible without the engine.
"""

import json
import os
import subprocess
import threading
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
CACHE_PATH = os.path.join(HERE, "analysis_cache.json")
ENGINE = os.environ.get("VELKOR_ORACLE", "/usr/games/stockfish")

_lock = threading.Lock()
_cache = None


def cache():
    global _cache
    if _cache is None:
        if os.path.exists(CACHE_PATH):
            with open(CACHE_PATH) as fh:
                _cache = json.load(fh)
        else:
            _cache = {}
    return _cache


def save_cache():
    with _lock:
        tmp = CACHE_PATH + ".tmp"
        with open(tmp, "w") as fh:
            json.dump(cache(), fh, sort_keys=True, separators=(",", ":"))
        os.replace(tmp, CACHE_PATH)


class Uci:
    def __init__(self):
        self.p = subprocess.Popen([ENGINE], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  text=True, bufsize=1)
        self.send("uci")
        self.wait("uciok")
        self.send("setoption name Threads value 1")
        self.send("setoption name Hash value 32")
        self.send("isready")
        self.wait("readyok")

    def send(self, s):
        self.p.stdin.write(s + "\n")

    def wait(self, token):
        lines = []
        while True:
            ln = self.p.stdout.readline()
            if not ln:
                raise RuntimeError("engine died")
            ln = ln.strip()
            lines.append(ln)
            if ln.startswith(token):
                return lines

    def analyse(self, fen, depth, multipv=1, searchmoves=None):
        """Returns list of (move, score_cp_for_side_to_move, pv) sorted by rank."""
        self.send("setoption name MultiPV value %d" % multipv)
        self.send("ucinewgame")
        self.send("position fen " + fen)
        cmd = "go depth %d" % depth
        if searchmoves:
            cmd += " searchmoves " + " ".join(searchmoves)
        self.send(cmd)
        out = self.wait("bestmove")
        best = {}
        for ln in out:
            if not ln.startswith("info") or " pv " not in ln or " score " not in ln:
                continue
            t = ln.split()
            try:
                d = int(t[t.index("depth") + 1])
            except ValueError:
                continue
            mpv = int(t[t.index("multipv") + 1]) if "multipv" in t else 1
            si = t.index("score")
            kind, val = t[si + 1], int(t[si + 2])
            if "lowerbound" in t or "upperbound" in t:
                continue
            cp = val if kind == "cp" else (100000 - abs(val)) * (1 if val > 0 else -1)
            pv = t[t.index("pv") + 1:]
            if mpv not in best or best[mpv][0] <= d:
                best[mpv] = (d, pv[0], cp, pv)
        bm = out[-1].split()[1]
        res = [(v[1], v[2], v[3]) for k, v in sorted(best.items())]
        if not res:
            res = [(bm, 0, [bm])]
        return res

    def close(self):
        try:
            self.send("quit")
            self.p.wait(timeout=5)
        except Exception:
            self.p.kill()


_local = threading.local()
_engines = []


def _engine():
    e = getattr(_local, "e", None)
    if e is None:
        e = Uci()
        _local.e = e
        with _lock:
            _engines.append(e)
    return e


def analyse_cached(fen, depth, multipv=1, searchmoves=None):
    key = "%s|d%d|m%d|%s" % (fen, depth, multipv, ",".join(searchmoves or []))
    c = cache()
    if key in c:
        return c[key]
    res = _engine().analyse(fen, depth, multipv, searchmoves)
    res = [[m, s, pv[:12]] for m, s, pv in res]
    with _lock:
        c[key] = res
    return res


def run_parallel(jobs, workers=14):
    """jobs: list of (fen, depth, multipv, searchmoves). Returns list of results."""
    with ThreadPoolExecutor(max_workers=workers) as ex:
        out = list(ex.map(lambda j: analyse_cached(*j), jobs))
    save_cache()
    return out


def shutdown():
    for e in _engines:
        e.close()
    _engines.clear()

#!/usr/bin/env python3
"""The tactical suite: how many positions with a known winning combination
each level solves in its own time.

scripts/tactics.txt holds one position a line: its FEN (White moving toward
1 to 5), the first move of the combination in the Hub's notation, and the
source. A level solves a position when `orvande think` plays that first move
(the same origin, final square and, where given, squares taken).

    scripts/tactics.py --levels 5 6 7 8 9 --jobs 8
    scripts/tactics.py --levels 6 --nodes 200000      # a repeatable run
"""

import argparse
import collections
import multiprocessing
import os
import subprocess
import time

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_BINARY = os.path.join(HERE, "..", "build", "orvande")
SUITE = os.path.join(HERE, "tactics.txt")


def read_suite(path):
    suite = []
    with open(path) as f:
        for number, line in enumerate(f, 1):
            if not line.strip() or line.startswith("#"):
                continue
            fen, move, source = (part.strip() for part in line.split("|", 2))
            suite.append({"line": number, "fen": fen, "move": move, "source": source})
    return suite


def parse_move(text):
    """(origin, final, taken squares or None, capture) of a move text."""
    if "x" in text:
        squares = [int(s) for s in text.split("x")]
        return squares[0], squares[1], frozenset(squares[2:]) or None, True
    origin, final = (int(s) for s in text.split("-"))
    return origin, final, None, False


def played_move(out):
    """The first move `think` printed, as (origin, final, taken, capture)."""
    for line in out.splitlines():
        words = line.split()
        if words and words[0] == "move":
            record = [int(w) for w in words[1:]]
            capture = any(record[1::2])
            taken = frozenset(record[1:-1:2]) if capture else frozenset()
            return record[0], record[-1], taken, capture
    return None


def solves(expected, played):
    if played is None:
        return False
    origin, final, taken, capture = expected
    return (played[0] == origin and played[1] == final and played[3] == capture
            and (taken is None or played[2] == taken))


def run(task):
    binary, position, level, nodes = task
    command = [binary, "think", position["fen"], "--level", str(level)]
    if nodes:
        command += ["--nodes", str(nodes)]
    began = time.monotonic()
    done = subprocess.run(command, capture_output=True, text=True)
    spent = time.monotonic() - began
    if done.returncode != 0:
        raise RuntimeError("%s: %s" % (" ".join(command), done.stderr.strip()))
    return level, position["line"], solves(parse_move(position["move"]),
                                           played_move(done.stdout)), spent


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--levels", type=int, nargs="+", default=[5, 6, 7, 8, 9])
    parser.add_argument("--nodes", type=int, default=0,
                        help="levels 6 to 9 held to this many positions")
    parser.add_argument("--jobs", type=int, default=4, help="searches at once, at most 8")
    parser.add_argument("--suite", default=SUITE)
    parser.add_argument("--orvande", default=DEFAULT_BINARY)
    parser.add_argument("--verbose", action="store_true", help="every position's result")
    args = parser.parse_args()
    suite = read_suite(args.suite)
    tasks = [(args.orvande, p, level, args.nodes if level >= 6 else 0)
             for level in args.levels for p in suite]
    with multiprocessing.Pool(max(1, min(args.jobs, 8))) as pool:
        results = pool.map(run, tasks)
    solved = collections.Counter()
    seconds = collections.defaultdict(list)
    for level, line, ok, spent in results:
        solved[level] += ok
        seconds[level].append(spent)
        if args.verbose:
            print("level %d  line %3d  %s  %.2f s" % (level, line, "solved" if ok else "missed",
                                                       spent))
    budget = " (%d positions at levels 6 to 9)" % args.nodes if args.nodes else ""
    print("%d positions%s" % (len(suite), budget))
    for level in args.levels:
        s = seconds[level]
        print("level %d: %2d solved of %d, %.2f s a position on average, longest %.2f s"
              % (level, solved[level], len(suite), sum(s) / len(s), max(s)))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""A match between two levels, each side an `orvande hub` engine for the whole game.

Every game starts from a ballot of scripts/ballots.txt (two moves each side,
drawn by lot among those that leave the position level); each ballot is
played twice, the levels changing colours. The draw rules adjudicate, as the
game applies them: the third time a position comes with the same side to
move, 25 moves each of kings alone without a capture, a lone king against
three pieces after 16 moves each or against one or two after 5, and the
length cap; the side to move without a move has lost. The engines are told
the game's moves in `pos ... moves=`, so that levels 6 to 9 know the
repetitions. Scores 2/1/0 a game.

A level searches as the game plays it (levels 0 to 5 on the period pace,
6 to 9 on the wall clock), or, for a repeatable run, levels 6 to 9 within a
node budget each (`--nodes A B`, 0 for a side's own time).

    scripts/hub-match.py --levels 5 6 --games 40 --jobs 8
    scripts/hub-match.py --levels 6 7 --nodes 300000 1000000 --games 80
    scripts/hub-match.py --levels 6 6 --nodes 100000 100000 --orvande-second OTHER
"""

import argparse
import collections
import json
import multiprocessing
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_BINARY = os.path.join(HERE, "..", "build", "orvande")
BALLOTS = os.path.join(HERE, "ballots.txt")

KING_MOVES_LIMIT = 50   # half-moves: 25 moves each
SIXTEEN_LIMIT = 32
FIVE_LIMIT = 10
START = "W" + "b" * 20 + "e" * 10 + "w" * 20


class Engine:
    """One `orvande hub` process and the lines it answers."""

    def __init__(self, binary, level, nodes, hash_mb):
        self.proc = subprocess.Popen([binary, "hub"], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, text=True, bufsize=1)
        self.send("hub")
        self.wait_for("wait")
        self.send("set-param name=level value=%d" % level)
        self.send("set-param name=hash value=%d" % hash_mb)
        if nodes:
            self.send("level nodes=%d" % nodes)
        self.send("init")
        self.wait_for("ready")

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def wait_for(self, prefix):
        lines = []
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise RuntimeError("the engine ended")
            line = line.rstrip("\n")
            lines.append(line)
            if line.startswith(prefix) or line.startswith("error"):
                return lines

    def think(self, moves):
        self.send("pos pos=%s moves=\"%s\"" % (START, " ".join(moves)))
        began = time.monotonic()
        self.send("go think")
        lines = self.wait_for("done")
        spent = time.monotonic() - began
        last = lines[-1]
        if last.startswith("error"):
            return None, spent, lines
        return last.split("=", 1)[1], spent, lines

    def close(self):
        try:
            self.send("quit")
            self.proc.wait(timeout=10)
        except Exception:  # noqa: BLE001 - an engine that hangs is killed
            self.proc.kill()


def apply_move(board, white_to_move, move):
    """The board (50 squares as the Hub writes them) after a move in Hub
    notation: "32-28", or "28x19x23" with the squares taken after the
    final one."""
    cells = list(board)
    if "x" in move:
        parts = [int(p) for p in move.split("x")]
        origin, final, taken = parts[0], parts[1], parts[2:]
    else:
        origin, final = (int(p) for p in move.split("-"))
        taken = []
    piece = cells[origin - 1]
    assert piece in ("w", "W") if white_to_move else piece in ("b", "B"), (board, move)
    cells[origin - 1] = "e"
    for t in taken:
        cells[t - 1] = "e"
    if piece == "w" and final <= 5:
        piece = "W"
    elif piece == "b" and final >= 46:
        piece = "B"
    cells[final - 1] = piece
    return "".join(cells), bool(taken), board[origin - 1] in "wb"


def legal_here(board, white_to_move, move):
    """Whether the move starts on a piece of the side to move and lands on an
    empty square, over pieces of the other side."""
    parts = [int(p) for p in move.replace("-", "x").split("x")]
    own, other = ("wW", "bB") if white_to_move else ("bB", "wW")
    return (board[parts[0] - 1] in own and board[parts[1] - 1] == "e"
            or parts[0] == parts[1]) and all(board[t - 1] in other for t in parts[2:])


def ending_of(board):
    """The short ending of the material, as the draw rules count it."""
    counts = collections.Counter(board)
    def against(men, kings, lone_men, lone_kings):
        if lone_kings != 1 or lone_men != 0 or kings == 0:
            return None
        if men + kings == 3:
            return "sixteen"
        return "five" if men + kings <= 2 else None
    e = against(counts["w"], counts["W"], counts["b"], counts["B"])
    return e or against(counts["b"], counts["B"], counts["w"], counts["W"])


class Draws:
    """The draw rules, followed half-move by half-move (rules/draws.cpp)."""

    def __init__(self, board, white_to_move):
        self.king_moves = 0
        self.ending_moves = 0
        self.seen = [(board, white_to_move)]

    def record(self, after, white_to_move_after, capture, man_moved):
        before = ending_of(self.seen[0][0]) if self.seen else None
        now = ending_of(after)
        if now is None or capture or now != before:
            self.ending_moves = 0
        else:
            self.ending_moves += 1
        if capture or man_moved:
            self.king_moves = 0
            self.seen = []
        else:
            self.king_moves += 1
        self.seen.append((after, white_to_move_after))

    def drawn(self):
        last = self.seen[-1]
        if self.seen.count(last) >= 3:
            return "repetition"
        e = ending_of(last[0])
        if e == "sixteen" and self.ending_moves >= SIXTEEN_LIMIT:
            return "16 moves"
        if e == "five" and self.ending_moves >= FIVE_LIMIT:
            return "5 moves"
        if self.king_moves >= KING_MOVES_LIMIT:
            return "25 moves"
        return None


def read_ballots(path):
    with open(path) as f:
        return [line.split() for line in f if line.strip() and not line.startswith("#")]


def play_game(task):
    binaries, index, levels, nodes, ballot, max_plies, hash_mb = task
    # Even games: the first level White; odd ones: the second.
    white_level, black_level = levels if index % 2 == 0 else levels[::-1]
    white_nodes, black_nodes = nodes if index % 2 == 0 else nodes[::-1]
    white_binary, black_binary = binaries if index % 2 == 0 else binaries[::-1]
    engines = {True: Engine(white_binary, white_level, white_nodes, hash_mb),
               False: Engine(black_binary, black_level, black_nodes, hash_mb)}
    board, white = START[1:], True
    draws = Draws(board, white)
    moves = []
    spent_by = {True: [], False: []}
    result = reason = None
    try:
        for m in ballot:
            board, capture, man = apply_move(board, white, m)
            white = not white
            draws.record(board, white, capture, man)
            moves.append(m)
        while True:
            reason = draws.drawn()
            if reason:
                result = "draw"
                break
            if len(moves) >= max_plies:
                result, reason = "draw", "length cap"
                break
            move, spent, lines = engines[white].think(moves)
            if move is None:
                if "no move" in lines[-1]:
                    result, reason = ("black" if white else "white"), "no move"
                    break
                raise RuntimeError("%s after %s" % (lines[-1], " ".join(moves)))
            spent_by[white].append(spent)
            if not legal_here(board, white, move):
                raise RuntimeError("level %d played %s on %s after %s" % (
                    white_level if white else black_level, move, board, " ".join(moves)))
            board, capture, man = apply_move(board, white, move)
            white = not white
            draws.record(board, white, capture, man)
            moves.append(move)
    except RuntimeError as fault:
        # A move off the board or an engine that failed: the game is set
        # aside with its moves, for a look, and the match goes on.
        result, reason = "fault", str(fault)
    finally:
        for e in engines.values():
            e.close()
    return {"index": index, "white": white_level, "black": black_level,
            "white_nodes": white_nodes, "black_nodes": black_nodes, "result": result,
            "reason": reason, "plies": len(moves), "moves": moves,
            "white_seconds": spent_by[True], "black_seconds": spent_by[False]}


def points_of(game, first):
    """Points of the game's side that played the first level of the match."""
    if game["result"] == "draw":
        return 1
    first_is_white = game["index"] % 2 == 0
    first_won = (game["result"] == "white") == first_is_white
    return 2 if first_won else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--levels", type=int, nargs=2, default=[5, 6], metavar=("A", "B"))
    parser.add_argument("--nodes", type=int, nargs=2, default=[0, 0], metavar=("NA", "NB"),
                        help="node budgets of levels 6 to 9 (0: their time)")
    parser.add_argument("--games", type=int, default=40)
    parser.add_argument("--first", type=int, default=0, help="the first ballot played")
    parser.add_argument("--jobs", type=int, default=4, help="games at once, at most 8")
    parser.add_argument("--max-plies", type=int, default=300)
    parser.add_argument("--hash", type=int, default=64, help="table megabytes of each engine")
    parser.add_argument("--ballots", default=BALLOTS)
    parser.add_argument("--orvande", default=DEFAULT_BINARY)
    parser.add_argument("--orvande-second", metavar="BINARY",
                        help="the second level's program, when it differs from --orvande "
                             "(two builds at the same level)")
    parser.add_argument("--games-out", help="every game as a JSON line")
    args = parser.parse_args()
    jobs = max(1, min(args.jobs, 8))
    ballots = read_ballots(args.ballots)
    a, b = args.levels
    binaries = (args.orvande, args.orvande_second or args.orvande)
    tasks = [(binaries, i, (a, b), tuple(args.nodes),
              ballots[(args.first + i // 2) % len(ballots)], args.max_plies, args.hash)
             for i in range(args.games)]
    with multiprocessing.Pool(jobs) as pool:
        played = sorted(pool.imap_unordered(play_game, tasks), key=lambda g: g["index"])
    faults = [g for g in played if g["result"] == "fault"]
    games = [g for g in played if g["result"] != "fault"]
    for g in faults:
        print("game %3d  White level %d  Black level %d  FAULT %s"
              % (g["index"] + 1, g["white"], g["black"], g["reason"]))

    for g in games:
        print("game %3d  White level %d  Black level %d  %-5s %-11s plies %3d  level %d: %d"
              % (g["index"] + 1, g["white"], g["black"], g["result"], g["reason"], g["plies"],
                 b, 2 - points_of(g, a)))
    score_b = sum(2 - points_of(g, a) for g in games)
    total = 2 * len(games)
    wins_b = sum(1 for g in games if points_of(g, a) == 0)
    draws = sum(1 for g in games if g["result"] == "draw")
    reasons = collections.Counter(g["reason"] for g in games)
    budget = "" if args.nodes == [0, 0] else ", nodes %d / %d" % tuple(args.nodes)
    print("levels %d - %d%s, %d games: level %d wins %d, draws %d, loses %d"
          % (a, b, budget, len(games), b, wins_b, draws, len(games) - wins_b - draws))
    print("ends: " + ", ".join("%s %d" % kv for kv in sorted(reasons.items())))
    if faults:
        print("%d games set aside for a fault, left out of the score" % len(faults))
    # One standard error of the second level's share, from the spread of
    # its games' points.
    shares = [(2 - points_of(g, a)) / 2 for g in games]
    mean = score_b / total
    spread = (sum((x - mean) ** 2 for x in shares) / max(1, len(shares) - 1)) ** 0.5
    print("score level %d %d/%d (%.1f %% +- %.1f), level %d %d/%d"
          % (b, score_b, total, 100.0 * score_b / total,
             100.0 * spread / max(1, len(shares)) ** 0.5, a, total - score_b, total))
    for level in sorted({a, b}):
        spent = [s for g in games for side in ("white", "black") if g[side] == level
                 for s in g[side + "_seconds"]]
        if spent:
            spent.sort()
            print("level %d: %d moves, %.3f s a move on average, median %.3f, longest %.3f"
                  % (level, len(spent), sum(spent) / len(spent), spent[len(spent) // 2],
                     spent[-1]))
    if args.games_out:
        with open(args.games_out, "w") as out:
            for g in games:
                out.write(json.dumps(g) + "\n")


if __name__ == "__main__":
    main()

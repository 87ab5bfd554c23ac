#!/usr/bin/env python3
"""A match between two levels of the computer, both sides through `orvande think`.

The side at the top ('2') moves first, as the computer does in a standard
game, and its first move is drawn among the legal moves; the levels change
sides every game. The side at the bottom is searched on the mirrored board,
where it is the computer's move. A draw is the third time a position comes
back with the same side to move, 25 moves each of kings only without a
capture, or the length cap; the side with no legal move loses.
Scores 2/1/0 a game.

    scripts/level-match.py --games 40 --pace period --jobs 6
"""

import argparse
import collections
import json
import multiprocessing
import os
import random
import sys

sys.dont_write_bytecode = True  # no cache beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import orvande_board as ob  # noqa: E402

KING_ONLY_PLIES = 50  # 25 moves each


def play_game(task):
    binary, index, levels, pace, seed, max_plies = task
    rng = random.Random("%d-%d" % (seed, index))
    top_level, bottom_level = levels if index % 2 == 0 else levels[::-1]
    board, top_to_move = ob.START, True
    move_number, ply, king_plies = 0, 0, 0
    seen = collections.Counter()
    positions = []  # (board as the side to move searches it, move number, legal moves)
    result = reason = None
    while True:
        if top_to_move:
            move_number += 1
        searched = board if top_to_move else ob.mirror(board)
        legal = ob.legal_moves(binary, searched)
        if not legal:
            result, reason = ("bottom" if top_to_move else "top"), "no move"
            break
        seen[(board, top_to_move)] += 1
        if seen[(board, top_to_move)] >= 3:
            result, reason = "draw", "repetition"
            break
        if king_plies >= KING_ONLY_PLIES:
            result, reason = "draw", "kings only"
            break
        if ply >= max_plies:
            result, reason = "draw", "length cap"
            break
        positions.append((searched, move_number, len(legal)))
        if ply == 0:
            move = rng.choice(legal)
        else:
            level = top_level if top_to_move else bottom_level
            _, candidates = ob.think(binary, searched, level, move_number, pace)
            assert candidates, (searched, level, move_number)
            move = rng.choice(candidates)
            if move not in legal:
                raise RuntimeError("think chose %s, not a legal move on %s" % (move, searched))
        moved = searched[move[0] - 1]
        searched_after = ob.apply_move(searched, move)
        board = searched_after if top_to_move else ob.mirror(searched_after)
        king_plies = king_plies + 1 if moved in "34" and not ob.is_capture(move) else 0
        ply += 1
        top_to_move = not top_to_move
    return {"index": index, "top": top_level, "bottom": bottom_level, "result": result,
            "reason": reason, "plies": ply, "positions": positions}


def points_of(game, level):
    if game["result"] == "draw":
        return 1
    winner = game["top"] if game["result"] == "top" else game["bottom"]
    return 2 if winner == level else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--games", type=int, default=24)
    parser.add_argument("--levels", type=int, nargs=2, default=[0, 5], metavar=("A", "B"))
    parser.add_argument("--pace", choices=["period", "real", "fixed"], default="period")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=6, help="processes, at most 6")
    parser.add_argument("--max-plies", type=int, default=300)
    parser.add_argument("--orvande", default=ob.DEFAULT_BINARY)
    parser.add_argument("--games-out", help="every game as a JSON line, with its positions")
    parser.add_argument("--middle-out", help="write middle-game positions (moves 10 to 30)")
    parser.add_argument("--middle-step", type=int, default=5,
                        help="one position every this many moves, from move 10")
    args = parser.parse_args()
    jobs = max(1, min(args.jobs, 6))
    a, b = args.levels

    tasks = [(args.orvande, i, (a, b), args.pace, args.seed, args.max_plies)
             for i in range(args.games)]
    with multiprocessing.Pool(jobs) as pool:
        games = sorted(pool.map(play_game, tasks), key=lambda g: g["index"])

    for g in games:
        print("game %2d  top level %d  bottom level %d  %-6s %-11s plies %3d  level %d: %d"
              % (g["index"] + 1, g["top"], g["bottom"], g["result"], g["reason"], g["plies"],
                 b, points_of(g, b)))
    score_b = sum(points_of(g, b) for g in games)
    score_a = sum(points_of(g, a) for g in games)
    total = 2 * len(games)
    wins_b = sum(1 for g in games if points_of(g, b) == 2)
    draws = sum(1 for g in games if g["result"] == "draw")
    reasons = collections.Counter(g["reason"] for g in games)
    print("pace %s, %d games: level %d wins %d, draws %d, loses %d"
          % (args.pace, len(games), b, wins_b, draws, len(games) - wins_b - draws))
    print("ends: " + ", ".join("%s %d" % kv for kv in sorted(reasons.items())))
    print("score level %d %d/%d (%.1f %%), level %d %d/%d"
          % (b, score_b, total, 100.0 * score_b / total, a, score_a, total))

    if args.games_out:
        with open(args.games_out, "w") as out:
            for g in games:
                out.write(json.dumps(g) + "\n")
    if args.middle_out:
        wanted = set(range(10, 31, args.middle_step))
        with open(args.middle_out, "w") as out:
            out.write("# Middle-game positions from level %d - level %d games (pace %s, seed %d):\n"
                      "# the board as the side to move searches it, then the move number.\n"
                      % (a, b, args.pace, args.seed))
            for g in games:
                for k, (searched, number, legal) in enumerate(g["positions"]):
                    # One side a move: the top side on even numbers, the bottom on odd.
                    # A forced move is no search: it has no iteration to measure.
                    top = k % 2 == 0
                    if number in wanted and top == (number % 2 == 0) and legal > 1:
                        out.write("%s %d\n" % (searched, number))


if __name__ == "__main__":
    main()

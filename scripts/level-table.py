#!/usr/bin/env python3
"""What each level does on a paced clock: per level 0..5, the median and the
range of the last iteration's depth and of the paced seconds of a move (the
positions made by the end of the last iteration over the period rate), over
the bench suite and a file of middle-game positions.

    scripts/level-table.py --pace period --jobs 6

With --clock, levels 6 to 9 on the wall clock: the depth of the last
iteration completed, the seconds a move took and the positions a second,
over the bench suite and every Nth middle-game position (--every N).

    scripts/level-table.py --clock --every 10 --jobs 4
"""

import argparse
import multiprocessing
import os
import re
import statistics
import sys
import time

sys.dont_write_bytecode = True  # no cache beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import orvande_board as ob  # noqa: E402

ROOT = os.path.join(ob.HERE, "..")


def bench_positions():
    text = open(os.path.join(ROOT, "engine", "bench_positions.h")).read()
    found = re.findall(r'\{"([^"]+)",\s*"([^"]+)",\s*(\d+)\}', text)
    assert len(found) == 14, "the bench suite has %d positions" % len(found)
    return [(ob.board_text(board), int(number)) for _, board, number in found]


def period_rate():
    text = open(os.path.join(ROOT, "engine", "settings.h")).read()
    return int(re.search(r"PeriodPositionsPerSecond\s*=\s*([\d']+)", text).group(1).replace("'", ""))


def middle_positions(path):
    positions = []
    for line in open(path):
        line = line.strip()
        if line and not line.startswith("#"):
            board, number = line.split()
            positions.append((board, int(number)))
    return positions


def measure(task):
    binary, board, number, level, pace = task
    iterations, _ = ob.think(binary, board, level, number, pace)
    assert iterations, "no iteration on %s (a forced move?)" % board
    return iterations[-1]


def measure_clock(task):
    """(depth of the last iteration, seconds of the move, positions a second)
    of levels 6 to 9, whose iterations `think` prints as "depth D score S
    positions N seconds T pv ..."."""
    binary, board, number, level = task
    began = time.monotonic()
    out = ob.run(binary, "think", board, "--level", str(level), "--move-number", str(number))
    spent = time.monotonic() - began
    lines = [line.split() for line in out.splitlines() if line.startswith("depth ")]
    if not lines:
        return None  # a single legal move, played at once
    last = lines[-1]
    depth, positions, seconds = int(last[1]), int(last[5]), float(last[7])
    return depth, spent, positions / max(seconds, 1e-6)


def clock_table(args, suites):
    levels = range(6, 10)
    tasks = [(args.orvande, board, number, level) for _, positions in suites
             for board, number in positions for level in levels]
    with multiprocessing.Pool(max(1, min(args.jobs, 8))) as pool:
        results = pool.map(measure_clock, tasks)
    count = len(tasks) // len(levels)
    forced = sum(1 for r in results if r is None) // len(levels)
    print("wall clock; %d positions (%s), %d of them with a single move, left out" % (
        count, ", ".join("%s %d" % (name, len(positions)) for name, positions in suites), forced))
    print("level  depth median (range)  seconds median (range)  positions a second median")
    for i, level in enumerate(levels):
        rows = [r for r in results[i::len(levels)] if r is not None]
        print("%5d  %-21s  %-23s  %.1f M" % (
            level, summary([d for d, _, _ in rows], "%g"), summary([s for _, s, _ in rows], "%.2f"),
            statistics.median([r for _, _, r in rows]) / 1e6))


def summary(values, form):
    return "%s (%s-%s)" % (form % statistics.median(values), form % min(values), form % max(values))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--pace", choices=["period", "real", "fixed"], default="period")
    parser.add_argument("--middle", default=os.path.join(ob.HERE, "middle-positions.txt"))
    parser.add_argument("--jobs", type=int, default=6, help="processes, at most 6")
    parser.add_argument("--orvande", default=ob.DEFAULT_BINARY)
    parser.add_argument("--clock", action="store_true", help="levels 6 to 9 on the wall clock")
    parser.add_argument("--every", type=int, default=1,
                        help="with --clock, every Nth middle-game position")
    args = parser.parse_args()
    rate = period_rate()

    suites = [("bench", bench_positions()), ("middle", middle_positions(args.middle))]
    if args.clock:
        suites[1] = ("middle", suites[1][1][::max(1, args.every)])
        clock_table(args, suites)
        return
    tasks = [(args.orvande, board, number, level, args.pace)
             for _, positions in suites for board, number in positions for level in range(6)]
    with multiprocessing.Pool(max(1, min(args.jobs, 6))) as pool:
        results = iter(pool.map(measure, tasks))
    by_suite = {}
    for name, positions in suites:
        rows = by_suite.setdefault(name, {level: [] for level in range(6)})
        for _ in positions:
            for level in range(6):
                rows[level].append(next(results))
    by_suite["all"] = {level: by_suite["bench"][level] + by_suite["middle"][level]
                       for level in range(6)}

    print("pace %s; paced seconds = positions made / %d" % (args.pace, rate))
    for name, positions in suites + [("all", None)]:
        count = len(by_suite[name][0])
        print()
        print("%s positions: %d" % (name, count))
        print("level  depth median (range)  paced seconds median (range)")
        for level in range(6):
            rows = by_suite[name][level]
            depths = [d for d, _, _ in rows]
            seconds = [p / rate for _, _, p in rows]
            print("%5d  %-21s  %s" % (level, summary(depths, "%g"), summary(seconds, "%.1f")))


if __name__ == "__main__":
    main()

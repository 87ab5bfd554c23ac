#!/bin/sh
# Fits the evaluation of levels 6 to 9 to games of its own search, and plays
# the fitted weights against the committed ones. Run by hand; nothing in
# ./check needs it. The data and the build of the fitted weights stay in OUT
# (not committed).
#
#   scripts/tune-eval.sh [OUT] [GAMES] [NODES] [JOBS] [MATCH] [MATCH_NODES]
#
# GAMES games (default 15000) from random openings, each side's node budget
# drawn from NODES (a list, default 3000,10000,30000), JOBS at once (default
# 6, this machine's share); a fit of the quiet positions of those games
# (nine games in ten; the tenth held out to measure the fit); then a build
# of the program with the fitted table and MATCH games (default 200) of it
# against the committed one through Hub engines, both at level 6 held to
# MATCH_NODES positions a move (default 100000), from the ballots, colours
# alternating. Adopt OUT/weights.h as engine/modern_weights.h only when the
# fitted side scores clearly better: above 55 % and more than two standard
# errors above 50 %.
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-/tmp/orvande-tune}
games=${2:-15000}
nodes=${3:-3000,10000,30000}
jobs=${4:-6}
match=${5:-200}
match_nodes=${6:-100000}
tune=$here/build/orvande_tune

cmake --build "$here/build" --target orvande orvande_tune -j "$jobs" >/dev/null
mkdir -p "$out"
"$tune" play "$out/games.txt" --games "$games" --nodes "$nodes" --threads "$jobs" \
    2>"$out/play.log"
"$tune" fit "$out/weights.h" "$out/games.txt" --threads "$jobs" 2>"$out/fit.log"
grep -E '^(committed|fitted)' "$out/fit.log"

# The program with the fitted table, built beside this one from the same commit.
rm -rf "$out/src"
mkdir -p "$out/src"
git -C "$here" archive HEAD | tar -x -C "$out/src"
cp "$out/weights.h" "$out/src/engine/modern_weights.h"
cmake -S "$out/src" -B "$out/src/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$out/src/build" --target orvande -j "$jobs" >/dev/null

# The committed weights first, the fitted second: the score is the fitted's.
"$here/scripts/hub-match.py" --levels 6 6 --nodes "$match_nodes" "$match_nodes" \
    --games "$match" --jobs "$jobs" --hash 16 --orvande "$here/build/orvande" \
    --orvande-second "$out/src/build/orvande" --games-out "$out/match.json" |
    tail -n 5

#!/bin/sh
# Fits the evaluation of levels 6 to 9 to games of its own search, and plays
# the fitted weights against the committed ones. Run by hand; nothing in
# ./check needs it. The data stays in OUT (not committed).
#
#   scripts/tune-eval.sh [OUT] [GAMES] [NODES] [THREADS] [MATCH]
#
# GAMES games (default 4000) from random openings, each side's node budget
# drawn from NODES (a list, default 5000,20000,80000), THREADS at once
# (default 8, the most this machine's share allows); then MATCH games
# (default 200) of the fitted weights against the committed ones. When the
# fitted ones score better, copy OUT/weights.h over engine/modern_weights.h.
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-/tmp/orvande-tune}
games=${2:-4000}
nodes=${3:-5000,20000,80000}
threads=${4:-8}
match=${5:-200}
tune=$here/build/orvande_tune

cmake --build "$here/build" --target orvande_tune -j "$threads" >/dev/null
mkdir -p "$out"
"$tune" play "$out/games.txt" --games "$games" --nodes "$nodes" --threads "$threads" \
    2>"$out/play.log"
"$tune" fit "$out/weights.h" "$out/games.txt" --threads "$threads" 2>"$out/fit.log"
tail -n 1 "$out/fit.log"
# Both weights on the same middle budget, both colours of each ballot.
"$tune" match --games "$match" --nodes 20000 --threads "$threads" --weights "$out/weights.h" \
    --ballots "$here/scripts/ballots.txt" | sed 's/^/fitted against committed: /'

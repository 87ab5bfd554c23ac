#!/usr/bin/env bash
# Fuzzes the saved-game reader for a short while under AddressSanitizer and
# UndefinedBehaviorSanitizer. The game binary ($1) is not needed.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${FUZZ_SECONDS:-45}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

clang++ -std=c++20 -g -O1 -Wall -Wextra -Werror -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -D_GLIBCXX_ASSERTIONS -I"$here" \
  "$here/tests/fuzz/fuzz_reader.cpp" "$here/savedgames/gamefile.cpp" "$here/game/state.cpp" \
  "$here/engine/settings.cpp" "$here/rules/board.cpp" -o "$work/fuzz_reader"

# Seeds: the shipped exercises, and files the game loads (a saved game from
# a run of the game, take-back and statement files in both line ends).
mkdir "$work/corpus"
cp "$here"/exercises/*.dat "$here"/tests/fuzz/seeds/* "$work/corpus/"

cd "$work"
status=0
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ./fuzz_reader -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
  -artifact_prefix="$work/" corpus >"$work/log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  grep -E "fuzz_reader:|ERROR|SUMMARY|runtime error|Base64" "$work/log" || tail -n 40 "$work/log"
  echo "fuzz_reader: FAILED (exit $status)"
  exit "$status"
fi
grep -E "^stat::number_of_executed_units|Done [0-9]+ runs" "$work/log" || true
echo "fuzz_reader: no crash and no report in ${seconds} s"

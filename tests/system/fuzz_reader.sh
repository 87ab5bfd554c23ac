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
  "$here/tests/fuzz/fuzz_reader.cpp" "$here/savedgames/gamefile.cpp" "$here/game/match_files.cpp" \
  "$here/game/match.cpp" "$here"/engine/{engine,search,deepening,evaluate,memory,settings}.cpp \
  "$here"/engine/{modern_board,modern_eval,modern_search,transposition}.cpp \
  "$here"/rules/{board,moves,draws,position}.cpp \
  -o "$work/fuzz_reader"

# Seeds: the shipped exercises, files the game loads (a saved game from a run
# of the game, take-back and statement files in both line ends), and a king
# ending with its draw counts after the boards.
mkdir "$work/corpus"
cp "$here"/exercises/*.dat "$here"/tests/fuzz/seeds/* "$work/corpus/"
k2="000040000000000000000000000000000003000000000000007"
k3="000040000000000000000000000000000000000000000030007"
{
  printf '%s\r\n3\r\n18\r\n12\r\n3\r\n0\r\n30\r\n2\r\n00010100100\r\n*\r\n%s\r\n%s\r\n' "$k2" "$k2" "$k2"
  printf '\r\n=\r\n7 7 3\r\n%s 0\r\n%s 1\r\n%s 0\r\n' "$k2" "$k3" "$k2"
} > "$work/corpus/rois.orv"

source "$here/tests/system/fuzz.bash"
run_fuzzer fuzz_reader

#!/usr/bin/env bash
# Fuzzes the FEN and PDN readers for a short while under AddressSanitizer and
# UndefinedBehaviorSanitizer. The game binary ($1) is not needed.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${FUZZ_NOTATION_SECONDS:-20}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -D_GLIBCXX_ASSERTIONS -I"$here" \
  "$here/tests/fuzz/fuzz_notation.cpp" "$here/savedgames/fen.cpp" "$here/savedgames/pdn.cpp" \
  "$here/savedgames/notation.cpp" "$here/savedgames/pdn_game.cpp" "$here/savedgames/gamefile.cpp" \
  "$here"/rules/{board,moves,draws,position}.cpp \
  -o "$work/fuzz_notation"

# Seeds: positions and games in the forms the readers take.
mkdir "$work/corpus"
printf 'W:W31-50:B1-20' > "$work/corpus/opening.fen"
printf 'b:wK10,31,32:bk1,2.' > "$work/corpus/kings.fen"
printf '[Event "a \\"b\\""]\r\n[FEN "W:WK46:B29,33,34,38,41"]\r\n\r\n1. 46x32x43x30 *\r\n' \
  > "$work/corpus/capture.pdn"
printf '[Event "x"]\n1. 32-28 {c} 17-22 (17-21 (18-23) ; l\n) 2. 28x17 11x22 $1 3. 37-32! 2-0\n\n[Event "y"]\n[FEN "B:W31-50:B1-20"]\n1. ... 19-23 *\n' \
  > "$work/corpus/games.pdn"

source "$here/tests/system/fuzz.bash"
run_fuzzer fuzz_notation

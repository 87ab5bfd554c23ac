#!/usr/bin/env bash
# Fuzzes the Hub line reader and the DXP message decoder for a short while
# each under AddressSanitizer and UndefinedBehaviorSanitizer. The game binary
# ($1) is not needed.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${FUZZ_PROTOCOL_SECONDS:-15}"
rules=("$here/rules/board.cpp" "$here/rules/draws.cpp" "$here/rules/moves.cpp" "$here/rules/position.cpp")

for target in fuzz_hub fuzz_dxp; do
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  clang++ -std=c++20 -g -O1 -Wall -Wextra -Werror -fsanitize=fuzzer,address,undefined \
    -fno-sanitize-recover=undefined -D_GLIBCXX_ASSERTIONS -DORVANDE_PORTABLE -I"$here" \
    "$here/tests/fuzz/$target.cpp" "$here/game/hub_protocol.cpp" "$here/game/dxp_protocol.cpp" \
    "${rules[@]}" -o "$work/$target"
  mkdir "$work/corpus"
  if [ "$target" = fuzz_hub ]; then
    printf 'hub\nset-param name=level value=3\ninit\n' > "$work/corpus/init"
    printf 'pos pos=Wbbbbbbbbbbbbbbbbbbbbeeeeeeeeeewwwwwwwwwwwwwwwwwwww moves="32-28 19-23 28x19"\n' \
      > "$work/corpus/capture"
    printf 'pos pos=WbeeWeeeeeeeeeeeebbeeeeeeeeeeeeebbeeebeeeeeeeeeeeee moves=4x29x18x32x33\n' \
      > "$work/corpus/king"
    printf 'level moves=9 time=291.587 inc=0.5\nlevel depth=4\nlevel move-time=1\nlevel infinite\n' \
      > "$work/corpus/levels"
  else
    printf 'R01Initiator                       Z005075A\0AFollower                        0\0' \
      > "$work/corpus/start"
    printf 'M0012061100\0M001205250422122320\0E20\0CHello\0B005Z\0K0\0' > "$work/corpus/moves"
    printf 'R01Initiator                       W001000BWeeeeeeeeeeeeeeeeeeeeeeeeeeeweeeezeeeeeeeeeeeeeeeeeeeeee\0M0000281901\0' \
      > "$work/corpus/position"
  fi
  # shellcheck source=fuzz.bash
  source "$here/tests/system/fuzz.bash"
  (run_fuzzer "$target")
  rm -rf "$work"
  trap - EXIT
done

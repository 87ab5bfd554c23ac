#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy) over the game's sources, not the tests,
# in parallel; fails on any finding. Usage: scripts/check-tidy.sh [BUILD_DIR] [JOBS]
# The build directory must hold compile_commands.json (cmake writes it).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
jobs="${2:-6}"
if [ ! -f "$build/compile_commands.json" ]; then
  echo "check-tidy: no $build/compile_commands.json; configure with cmake first" >&2
  exit 2
fi
cd "$here"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
status=0
git ls-files '*.cpp' ':!:tests/**' |
  xargs -P"$jobs" -n1 clang-tidy -p "$build" --quiet >"$log" 2>/dev/null || status=$?
# Keep the findings, not clang-tidy's own counts of suppressed warnings.
grep -E '(warning|error):' "$log" | sed -e "s|^$here/||" -e 's/,-warnings-as-errors//' | sort -u || true
if [ "$status" -ne 0 ]; then
  echo "check-tidy: findings above" >&2
  exit 1
fi

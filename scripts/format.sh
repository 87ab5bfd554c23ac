#!/usr/bin/env bash
# Formats every C++ source and header of the tree in place (.clang-format).
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 -P6 -n8 clang-format -i

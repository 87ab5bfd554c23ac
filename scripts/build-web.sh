#!/usr/bin/env bash
# Builds the web page into build-web/ with Debian's Emscripten: index.html,
# orvande.js and orvande.wasm, all that a static host needs to serve.
# Usage: scripts/build-web.sh [JOBS]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
# Emscripten's tools load Debian's Node.js modules (acorn), which a Node.js
# installed from elsewhere does not look for by itself.
export NODE_PATH="/usr/share/nodejs:/usr/lib/nodejs${NODE_PATH:+:$NODE_PATH}"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
emcmake cmake -S "$here" -B "$here/build-web" -DCMAKE_BUILD_TYPE=Release -DORVANDE_BROWSER=ON \
  >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
cmake --build "$here/build-web" -j"${1:-$(nproc)}" --target orvande

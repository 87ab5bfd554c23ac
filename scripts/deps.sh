#!/usr/bin/env bash
# Installs what Debian 12 needs to build and play the game ("play"), to build
# and serve the web page ("web"), or also to run every test ("test"). As root
# it installs what is missing; otherwise it names the packages to install.
set -euo pipefail
mode="${1:-play}"
here="$(cd "$(dirname "$0")/.." && pwd)"
packages=(build-essential cmake pkg-config libsdl2-dev libpng-dev console-data)
# The page: Emscripten (which brings Debian's Node.js unless another one is
# installed) and Python for the local server.
web=(emscripten cmake console-data python3)
if [ "$mode" = web ]; then
  packages=("${web[@]}")
elif [ "$mode" = test ]; then
  packages+=(libgtest-dev clang clang-format clang-tidy libclang-rt-14-dev xvfb xdotool x11-apps
    x11-utils openbox imagemagick libx11-dev desktop-file-utils appstream dpkg-dev man-db)
  # The browser test: Chromium, driven from Node.js with packages from npm.
  packages+=("${web[@]}" chromium)
  # A Node.js from elsewhere brings its own npm, and excludes Debian's.
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "Please install: sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi
if [ "$mode" = test ]; then
  # The browser test's packages, as pinned by its lock file.
  web_test="$here/tests/web"
  if [ ! -d "$web_test/node_modules" ] ||
     [ "$web_test/package-lock.json" -nt "$web_test/node_modules/.package-lock.json" ]; then
    (cd "$web_test" && npm ci --no-audit --no-fund --loglevel=error)
  fi
fi

#!/usr/bin/env bash
# Installs what Debian 12 needs to build and play the game ("play"), or also
# to run every test ("test"). As root it installs what is missing; otherwise
# it names the packages to install.
set -euo pipefail
packages=(build-essential cmake pkg-config libsdl2-dev libpng-dev console-data)
if [ "${1:-play}" = test ]; then
  packages+=(libgtest-dev clang clang-format clang-tidy libclang-rt-14-dev xvfb xdotool x11-apps x11-utils imagemagick libx11-dev
    desktop-file-utils appstream dpkg-dev man-db)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Please install: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi

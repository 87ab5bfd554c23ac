#!/usr/bin/env bash
# The installed game in a scratch prefix: every file in its place, the menu
# and software-centre entries valid, the icon the game's own piece; the
# installed program, started elsewhere, keeps its files in its own folder and
# writes nothing anywhere else, and refuses a folder it cannot use before any
# window opens. $1 is the game in its build folder, which is installed.
set -euo pipefail
build="$(cd "$(dirname "$1")" && pwd)"
here="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "install: FAILED: $*" >&2
  exit 1
}
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

# ------------------------------------------------------------ the tree
metainfo=share/metainfo/org.orvande.Orvande.metainfo.xml
files=(bin/orvande share/applications/orvande.desktop share/man/man6/orvande.6 "$metainfo"
  share/doc/orvande/copyright)
for size in 48 64 128 256; do files+=("share/icons/hicolor/${size}x${size}/apps/orvande.png"); done
for e in "$here"/exercises/*.dat; do files+=("share/orvande/exercises/$(basename "$e")"); done
for f in "${files[@]}"; do [ -f "$prefix/$f" ] || fail "$f is not installed"; done
[ -x "$prefix/bin/orvande" ] || fail "bin/orvande cannot be run"
extra="$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort | comm -23 - <(printf '%s\n' "${files[@]}" | sort))"
[ -z "$extra" ] || fail "installed but not expected: $extra"

desktop-file-validate "$prefix/share/applications/orvande.desktop" || fail "desktop entry"
for key in 'Name=Orvande' 'Icon=orvande' 'Categories=Game;BoardGame;' 'Comment=' 'Comment\[fr\]='; do
  grep -q "^$key" "$prefix/share/applications/orvande.desktop" || fail "desktop entry has no $key"
done
appstreamcli validate --no-net --strict "$prefix/$metainfo" >"$work/appstream.txt" ||
  fail "AppStream entry: $(cat "$work/appstream.txt")"
warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man6/orvande.6" 2>&1 >/dev/null)"
[ -z "$warnings" ] || fail "manual page: $warnings"

# One version and one licence: the program's version is the manual page's
# and the software centre's; the licence is the GPL, version 3 or later, in
# the entry and in Debian's copyright file.
version="$("$prefix/bin/orvande" --version)"
version="${version#orvande }"
grep -q "^\.TH ORVANDE 6 \"\" \"Orvande $version\"" "$prefix/share/man/man6/orvande.6" ||
  fail "the manual page is not of version $version"
grep -q "<release version=\"$version\" date=\"[0-9]*-[0-9]*-[0-9]*\"/>" "$prefix/$metainfo" ||
  fail "the AppStream entry has no release $version"
grep -q "<project_license>GPL-3.0-or-later</project_license>" "$prefix/$metainfo" ||
  fail "the AppStream entry has no project licence"
copyright="$prefix/share/doc/orvande/copyright"
[ "$(head -n 1 "$copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  fail "copyright is not in Debian's format"
grep -q "^License: GPL-3+$" "$copyright" || fail "copyright names no GPL-3+"
grep -q "^Source: https\?://" "$copyright" || fail "copyright names no source"

# The icons: each size square, transparent round the piece, and pixel for
# pixel the piece the board shows (the game's top-left man, computer's side).
printf 'wait 300\nkey Enter\nwait 200\nkey Enter\nwait 3000\n' >"$work/start.script"
"$build/orvande" --headless --script "$work/start.script" --screenshot "$work/board.png" ||
  fail "headless game start"
convert "$work/board.png" -crop 32x32+51+5 +repage "$work/piece.png"
for size in 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/orvande.png"
  [ "$(identify -format '%wx%h %[channels]' "$icon")" = "${size}x${size} srgba" ] ||
    fail "icon $size is $(identify -format '%wx%h %[channels]' "$icon")"
  [ "$(convert "$icon" -format '%[pixel:p{0,0}]' info:)" = "srgba(0,0,0,0)" ] ||
    fail "icon $size: its corner is not transparent"
  [ "$(convert "$icon" -format "%[pixel:p{$((size / 2)),$((size / 2))}]" info:)" = "srgba(255,255,85,1)" ] ||
    fail "icon $size: its centre is not the yellow of the piece"
done
# 64 is the piece at twice its size: every other pixel, laid over the board's
# piece, changes nothing.
convert "$prefix/share/icons/hicolor/64x64/apps/orvande.png" -sample 32x32 "$work/icon32.png"
convert "$work/piece.png" "$work/icon32.png" -composite "$work/over.png"
diff="$(compare -metric AE "$work/over.png" "$work/piece.png" null: 2>&1 || true)"
[ "$diff" = 0 ] || fail "the icon is not the board's piece: $diff pixels differ"

# ------------------------------------------------------------ the folder
game="$prefix/bin/orvande"
printf 'wait 300\nkey Enter\nwait 200\nkey Enter\nwait 3000\nkey F8\ntext partie1\nkey Enter\nwait 300\nkey F12\nwait 300\n' \
  >"$work/save.script"
mkdir "$work/elsewhere" "$work/home"
# Runs the installed game in $work/elsewhere with a scratch home and no folder
# chosen, then the given environment settings.
play() {
  (cd "$work/elsewhere" && env -u ORVANDE_FOLDER -u XDG_DATA_HOME HOME="$work/home" "$@" \
    "$game" --headless --script "$work/save.script" >"$work/out.txt" 2>"$work/err.txt")
}
# The folder holds the exercises, the saved game and the screenshot.
holds_game() {
  for e in "$here"/exercises/*.dat; do
    cmp -s "$e" "$1/$(basename "$e")" || fail "$1 lacks the exercise $(basename "$e")"
  done
  head -n 1 "$1/partie1.orv" | grep -Eq $'^[0-7]{50}7\r?$' || fail "$1/partie1.orv is not a saved game"
  [ "$(identify -format '%wx%h' "$1/orvande-001.png")" = 640x480 ] || fail "$1 has no screenshot"
}
nothing_elsewhere() {
  [ -z "$(ls -A "$work/elsewhere")" ] || fail "written in the current folder: $(ls -A "$work/elsewhere")"
}

play XDG_DATA_HOME="$work/xdg" || fail "first start: $(cat "$work/err.txt")"
holds_game "$work/xdg/orvande"
nothing_elsewhere
[ -z "$(ls -A "$work/home")" ] || fail "written in the home folder beside XDG_DATA_HOME"
# A second start leaves the folder as the person left it.
rm "$work/xdg/orvande/exerc1.dat"
play XDG_DATA_HOME="$work/xdg" || fail "second start: $(cat "$work/err.txt")"
[ ! -e "$work/xdg/orvande/exerc1.dat" ] || fail "a removed exercise came back"
# Without XDG_DATA_HOME, the home's data folder; ORVANDE_FOLDER and --folder
# choose another.
play || fail "start without XDG_DATA_HOME: $(cat "$work/err.txt")"
holds_game "$work/home/.local/share/orvande"
play ORVANDE_FOLDER="$work/chosen" || fail "ORVANDE_FOLDER: $(cat "$work/err.txt")"
holds_game "$work/chosen"
(cd "$work/elsewhere" && env -u XDG_DATA_HOME HOME="$work/home" ORVANDE_FOLDER="$work/not-this" \
  "$game" --folder ../given --headless --script "$work/save.script" >/dev/null) ||
  fail "--folder"
holds_game "$work/given"
[ ! -e "$work/not-this" ] || fail "ORVANDE_FOLDER was taken over --folder"
nothing_elsewhere

# The copy in the build folder keeps to the current folder, as ./play wants.
(cd "$work/elsewhere" && env -u ORVANDE_FOLDER XDG_DATA_HOME="$work/xdg-build" \
  "$build/orvande" --headless --script "$work/save.script" >/dev/null) || fail "build copy"
[ -f "$work/elsewhere/partie1.orv" ] || fail "the build copy did not save in the current folder"
[ ! -e "$work/xdg-build" ] || fail "the build copy made a data folder"
rm -f "$work/elsewhere"/*

# ------------------------------------------------------------ a folder it cannot use
# As another user than root, which may write anywhere.
chmod 755 "$work"
mkdir -m 555 "$work/locked"
mkdir -m 777 "$work/open"
printf 'a file' >"$work/afile"
as_user=()
[ "$(id -u)" -eq 0 ] && as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
before="$(cd "$work" && find . | sort)"
for folder in "$work/locked" "$work/locked/orvande" "$work/afile" "$work/afile/orvande"; do
  for how in window headless; do
    code=0
    if [ "$how" = window ]; then
      # No display either: the folder must be the reason, found first.
      (cd "$work/open" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" \
        "${as_user[@]}" "$game" --folder "$folder" </dev/null >"$work/out.txt" 2>"$work/err.txt") ||
        code=$?
    else
      (cd "$work/open" && env HOME="$work/home" ORVANDE_FOLDER="$folder" "${as_user[@]}" "$game" \
        --headless --script "$work/save.script" </dev/null >"$work/out.txt" 2>"$work/err.txt") ||
        code=$?
    fi
    [ "$code" -eq 1 ] || fail "$folder ($how): exit code $code, not 1"
    [ "$(wc -l <"$work/err.txt")" -eq 1 ] || fail "$folder ($how): stderr is not one line: $(cat "$work/err.txt")"
    grep -q "folder $folder\|$folder is not a folder" "$work/err.txt" ||
      fail "$folder ($how): the message does not name the folder: $(cat "$work/err.txt")"
    [ ! -s "$work/out.txt" ] || fail "$folder ($how): printed $(cat "$work/out.txt")"
    [ "$(cd "$work" && find . | sort)" = "$before" ] || fail "$folder ($how): something was written"
  done
done
# A full disk at the first start (a file size limit of nothing): one line,
# exit 1, and no folder left with an empty exercise in it. The line goes
# through a pipe, which the limit does not stop.
code=0
(cd "$work/open" && ulimit -f 0 && exec env HOME="$work/home" ORVANDE_FOLDER="$work/full/orvande" \
  "$game" --headless --script "$work/save.script" </dev/null 2>&1 >"$work/out.txt") |
  cat >"$work/err.txt" || code=$?
[ "$code" -eq 1 ] || fail "full disk: exit code $code, not 1"
[ "$(wc -l <"$work/err.txt")" -eq 1 ] || fail "full disk: stderr is not one line: $(cat "$work/err.txt")"
grep -q "cannot copy the exercises into $work/full/orvande" "$work/err.txt" ||
  fail "full disk: $(cat "$work/err.txt")"
[ ! -e "$work/full" ] || fail "full disk: left $(cd "$work" && find full)"
echo "install: ok ($(printf '%s\n' "${files[@]}" | wc -l) files installed)"

#!/usr/bin/env bash
# A move played with the mouse in the real window under Xvfb: the title is
# dismissed, a game at level 0 starts, the computer opens, the person clicks
# the man on 31 (shown 20) and then 26 (shown 25) in the window scaled by
# two; the screenshots show the man moved. F10 and Enter end it with 0.
set -euo pipefail
orvande="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
work="$(mktemp -d)"
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || true
  [ -n "${KEEP:-}" ] && echo "kept $work" || rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "play_window: $*" >&2; exit 1; }
cd "$work"

display=""
for n in $(seq 141 190); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || fail "no free display"
# On 1400 x 1100 the 640 x 480 screen opens at scale 2.
Xvfb "$display" -screen 0 1400x1100x24 -nolisten tcp >xvfb.log 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
export DISPLAY="$display"
xdotool getmouselocation >/dev/null 2>&1 || fail "Xvfb did not start"

ORVANDE_CLOCK=12:00:00 "$orvande" >game.out 2>game.err &
game_pid=$!
wid=""
for _ in $(seq 100); do
  wid="$(xdotool search --name '^Orvande$' 2>/dev/null | head -1 || true)"
  [ -n "$wid" ] && break
  kill -0 "$game_pid" 2>/dev/null || fail "orvande ended before its window appeared: $(cat game.err)"
  sleep 0.1
done
[ -n "$wid" ] || fail "no window appeared"

# The picture once two captures in a row agree.
settle() {
  local out="$1" previous="" i
  for i in $(seq 80); do
    sleep 0.3
    import -window "$wid" "$out.tmp.png" 2>/dev/null || continue
    if [ -n "$previous" ] && [ "$(compare -metric AE "$out.tmp.png" "$previous" null: 2>&1 || true)" = "0" ]; then
      mv "$out.tmp.png" "$out"; rm -f "$previous"; return 0
    fi
    mv "$out.tmp.png" "$out.prev.png"; previous="$out.prev.png"
  done
  fail "the window never stood still"
}
alive() { kill -0 "$game_pid" 2>/dev/null || fail "orvande ended: $(cat game.err)"; }
key() { xdotool key "$1"; sleep 0.2; alive; }
# A press held long enough to be seen between two polls of the game.
click() {
  xdotool mousemove --window "$wid" "$1" "$2"
  sleep 0.1
  xdotool mousedown 1
  sleep 0.25
  xdotool mouseup 1
  sleep 0.3
  alive
}
# The dark square at this row and column of the board at scale 2 (cells of
# 44 x 41), inside the inner frame that the cursor mark recolours.
cell() { convert "$1" -crop "56x50+$((88 * $3 + 16))+$((82 * $2 + 16))" +repage "$4"; }
differ() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" != "0" ]; }

sleep 1
xdotool mousemove --window "$wid" 1200 900 >/dev/null
xdotool windowfocus --sync "$wid" >/dev/null 2>&1 || true
key space        # the title: a key ends its animation and the screen
settle setup.png
[ "$(identify -format '%wx%h' setup.png)" = "1280x960" ] ||
  fail "window is $(identify -format '%wx%h' setup.png), not 1280x960"
key 0            # level 0
key Return       # the game: the computer opens at random
settle before.png

# 31 stands at row 6, column 1; 26 at row 5, column 0. Row 5 is empty after
# any opening move, and a man on the edge cannot be taken at once.
cell before.png 6 1 man-before.png
cell before.png 5 0 empty-before.png
differ man-before.png empty-before.png || fail "no man on 31 before the move"
click 132 532
click 44 450
settle after.png
cell after.png 6 1 origin-after.png
cell after.png 5 0 target-after.png
differ after.png before.png || fail "the screen did not change"
[ "$(compare -metric AE target-after.png man-before.png null: 2>&1 || true)" = "0" ] ||
  fail "no man on 26 after the move"
[ "$(compare -metric AE origin-after.png empty-before.png null: 2>&1 || true)" = "0" ] ||
  fail "31 is not empty after the move"

key F10
xdotool key Return
code=0
for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "orvande did not end after F10 and Enter"
wait "$game_pid" || code=$?
game_pid=""
[ "$code" -eq 0 ] || fail "exit code $code after F10 and Enter, not 0"
echo "play_window: ok"

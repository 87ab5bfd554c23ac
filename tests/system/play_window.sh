#!/usr/bin/env bash
# A move played with the mouse in the real window under Xvfb: the title is
# dismissed, a game at level 0 starts, the computer opens, the person clicks
# the man on 31 (shown 20) and then 26 (shown 25) in the window scaled by
# two; the screenshots show the man moved. F10 and Enter end it with 0, the
# game written to parties.pdn.
set -euo pipefail
NAME=play_window
source "$(dirname "$0")/xvfb.bash"

# On 1400 x 1100 the 640 x 480 screen opens at scale 2.
start_xvfb 1400x1100
start_game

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
# The game left is kept in the notation: White the computer, so the man
# from 31 to 26 is Black's 20-25.
[ -f parties.pdn ] || fail "no parties.pdn after the game"
grep -q '^1\. [0-9]*-[0-9]* 20-25 .*\*' parties.pdn || fail "parties.pdn: $(cat parties.pdn)"
echo "play_window: ok"

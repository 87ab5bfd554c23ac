#!/usr/bin/env bash
# Clicks and keys in the real window under Xvfb. A click on the man of 35
# (whose one move is to 30) made while the computer shows its opening move is
# not used by the person's turn that follows; in the position editor, a click
# on 38, three spaces, a click on 32 and a space act in that order. Each run
# saves its board with F8 and the saved board says what happened.
set -euo pipefail
NAME=input_order_window
source "$(dirname "$0")/xvfb.bash"

# On 1400 x 1100 the 640 x 480 screen opens at scale 2: cells of 90 x 82.
start_xvfb 1400x1100

alive() { kill -0 "$game_pid" 2>/dev/null || fail "orvande ended: $(cat game.err)"; }
key() { xdotool key "$1"; sleep "${2:-0.2}"; alive; }
type_text() { xdotool type --delay 80 "$1"; sleep 0.2; alive; }
# A click at a normal pace on the centre of the cell at this row and column.
click() {
  xdotool mousemove --window "$wid" $((90 * $2 + 45)) $((82 * $1 + 41))
  sleep 0.05
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
  sleep "${3:-0.1}"
}
# Piece code of internal square $2 on the board line of saved game $1.
piece() { head -c "$2" "$1" | tail -c 1; }
quit_game() {
  key F10
  xdotool key Return
  for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$game_pid" 2>/dev/null && fail "orvande did not end after F10 and Enter"
  wait "$game_pid" || fail "orvande ended with an error"
  game_pid=""
}
# F8 with this name, once the window has stood still.
save_as() {
  settle "$1.png"
  key F8
  type_text "$1"
  key Return
  # The editor may still be working through the input before F8.
  for _ in $(seq 100); do [ -f "$1.orv" ] && break; sleep 0.1; done
  [ -f "$1.orv" ] || fail "no $1.orv saved"
}

# 1. A click while the computer shows its move. 35 stands at row 6, column 9.
start_game
sleep 1
xdotool mousemove --window "$wid" 1200 900 >/dev/null
xdotool windowfocus --sync "$wid" >/dev/null 2>&1 || true
key space          # the title
settle setup.png
key 0
xdotool key Return # the computer opens at random and blinks its move
click 6 9 0        # at once, during the blinks
sleep 2            # the person's turn has begun
save_as turn
[ "$(piece turn.orv 35)" = 1 ] || fail "the click played 35: square 35 holds '$(piece turn.orv 35)'"
[ "$(piece turn.orv 30)" = 0 ] || fail "square 30 holds '$(piece turn.orv 30)'"
quit_game

# 2. The editor (problem mode: the board turned), input at a normal pace.
# 38 is drawn at row 2, column 5; 32 at row 3, column 6.
start_game
sleep 1
xdotool mousemove --window "$wid" 1200 900 >/dev/null
xdotool windowfocus --sync "$wid" >/dev/null 2>&1 || true
key space
settle setup2.png
key p
key Return 1
click 2 5
for _ in 1 2 3; do key space 0.1; done
click 3 6
key space 0.1
save_as editor
[ "$(piece editor.orv 38)" = 1 ] || fail "square 38 holds '$(piece editor.orv 38)', not the person's man"
[ "$(piece editor.orv 32)" = 2 ] || fail "square 32 holds '$(piece editor.orv 32)', not the computer's man"
quit_game
echo "input_order_window: ok"

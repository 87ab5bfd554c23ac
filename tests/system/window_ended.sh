#!/usr/bin/env bash
# A game that has ended in the real window under Xvfb keeps its result in
# parties.pdn whatever ends the program at the result: SIGTERM (which the
# window takes as its close), or the window closed. The game loaded with F7
# has the person's man on 32 and the computer's on 27, the person to move:
# 32x21 takes the computer's last piece.
set -euo pipefail
NAME=window_ended
source "$(dirname "$0")/xvfb.bash"

start_xvfb 800x600

alive() { kill -0 "$game_pid" 2>/dev/null || fail "orvande ended: $(cat game.err)"; }
key() { xdotool key "$1"; sleep 0.4; alive; }

make_close
printf '[FEN "W:W32:B27"]\n*\n' >fin.pdn

for ending in SIGTERM close; do
  rm -f parties.pdn
  start_game
  sleep 1
  xdotool mousemove --window "$wid" 700 470 >/dev/null
  xdotool windowfocus --sync "$wid" >/dev/null 2>&1 || true
  key space                  # the title
  key Return                 # the set-up: a game
  sleep 2                    # the computer's opening move
  key F7
  key Return                 # fin.pdn, the only file
  xdotool type 32
  key Return                 # 32x21, the only move
  for _ in $(seq 50); do [ -f parties.pdn ] && break; sleep 0.1; done
  [ -f parties.pdn ] || fail "$ending: no parties.pdn once the result shows"
  sleep 0.5
  if [ "$ending" = SIGTERM ]; then kill -TERM "$game_pid"; else ./close "$wid"; fi
  for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$game_pid" 2>/dev/null && fail "$ending: orvande did not end"
  wait "$game_pid" || true
  game_pid=""
  [ "$(grep -c '^\[Event ' parties.pdn)" -eq 1 ] || fail "$ending: not one game: $(cat parties.pdn)"
  grep -q '^\[Result "2-0"\]' parties.pdn || fail "$ending: no 2-0 result: $(cat parties.pdn)"
  grep -q '^1\. 32x21 2-0' parties.pdn || fail "$ending: the moves are not 32x21 2-0: $(cat parties.pdn)"
  echo "$NAME: $ending: $(grep -v '^\[' parties.pdn | tr -s '\r\n' ' ')"
done
echo "$NAME: ok"

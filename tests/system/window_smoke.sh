#!/usr/bin/env bash
# The real window under Xvfb: it appears, shows what the headless backend
# draws for the same input, takes a key, ends with 0 when closed, and the
# program ends with 1 and one line on stderr when there is no display, or no
# SDL2 to open a window with.
set -euo pipefail
NAME=window_smoke
source "$(dirname "$0")/xvfb.bash"

make_close

# At 800 x 600 the 640 x 480 screen is shown at scale 1.
start_xvfb 800x600
start_game

# The same run headless: its picture where it waits for the same input.
headless() {
  printf '%b' "$1" >"$2.script"
  "$orvande" --headless --clock 12:00:00 --script "$2.script" --screenshot "$2" >/dev/null 2>&1 ||
    fail "headless run failed"
}
same() {
  local size diff
  size="$(identify -format '%wx%h' "$1")"
  [ "$size" = "$(identify -format '%wx%h' "$2")" ] || fail "$1 is $size, $2 is not"
  diff="$(compare -metric AE "$1" "$2" null: 2>&1 || true)"
  # A handful of pixels may differ (a clock text that ticked); not a screen.
  [ "${diff%%[^0-9]*}" -le 200 ] 2>/dev/null || fail "$1 and $2 differ in $diff pixels"
  echo "window_smoke: $1 and $2: $diff pixels differ"
}

settle window1.png
[ "$(identify -format '%wx%h' window1.png)" = "640x480" ] || fail "window is $(identify -format '%wx%h' window1.png), not 640x480"
headless 'wait 30000\n' headless1.png
same window1.png headless1.png

# Resized (within the 800 x 600 screen, so that the capture sees all of
# it), the window shows the same picture at scale 1 in black borders.
xdotool windowmove "$wid" 0 0 >/dev/null
xdotool windowsize "$wid" 760 540 >/dev/null
for _ in $(seq 50); do
  [ "$(xwininfo -id "$wid" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')" = "760x540" ] && break
  sleep 0.1
done
sleep 0.5
import -window "$wid" resized.png
[ "$(identify -format '%wx%h' resized.png)" = "760x540" ] || fail "window not resized"
convert resized.png -crop 640x480+60+30 +repage centre.png
same centre.png headless1.png
for corner in 0,0 759,539 59,270 700,270 380,29 380,510; do
  [ "$(convert resized.png -format "%[pixel:p{$corner}]" info:)" = "srgb(0,0,0)" ] ||
    fail "border pixel $corner is not black"
done
xdotool windowsize "$wid" 640 480 >/dev/null

# A key reaches the program: the picture moves on as the headless one does.
xdotool mousemove --window "$wid" 600 460 >/dev/null
xdotool windowfocus --sync "$wid" >/dev/null 2>&1 || true
xdotool key Return
sleep 0.3
kill -0 "$game_pid" 2>/dev/null || fail "orvande ended after a key"
settle window2.png
headless 'wait 30000\nkey Enter\nwait 5000\n' headless2.png
same window2.png headless2.png

# Into a game, then a click in the letterboxed window lands on the
# framebuffer pixel under it: (60 + 100, 30 + 100) is (100, 100).
xdotool key Return
sleep 0.5
xdotool windowsize "$wid" 760 540 >/dev/null
sleep 0.5
xdotool mousemove --window "$wid" 160 130 click 1
sleep 0.3
settle clicked.png
convert clicked.png -crop 640x480+60+30 +repage clicked-centre.png
headless 'wait 30000\nkey Enter\nwait 5000\nkey Enter\nwait 3000\nclick 100 100\nwait 3000\n' headless3.png
same clicked-centre.png headless3.png
# The click shows: without it the picture is another.
headless 'wait 30000\nkey Enter\nwait 5000\nkey Enter\nwait 6000\n' noclick.png
[ "$(compare -metric AE noclick.png headless3.png null: 2>&1 || true)" -gt 200 ] ||
  fail "the click changes nothing on the screen"

./close "$wid"
code=0
for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "orvande did not end when its window was closed"
wait "$game_pid" || code=$?
game_pid=""
[ "$code" -eq 0 ] || fail "exit code $code after closing the window, not 0"

# No display at all, a display that cannot be reached, and the display there
# but an SDL2 that cannot be loaded (an empty file found in its place).
mkdir nolibs
: >nolibs/libSDL2-2.0.so.0
for how in unset unreachable "without SDL2"; do
  code=0
  if [ "$how" = unset ]; then
    env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$orvande" </dev/null >out.txt 2>err.txt || code=$?
  elif [ "$how" = unreachable ]; then
    env -u WAYLAND_DISPLAY DISPLAY=:1999 timeout 10 "$orvande" </dev/null >out.txt 2>err.txt || code=$?
  else
    LD_LIBRARY_PATH="$work/nolibs" timeout 10 "$orvande" </dev/null >out.txt 2>err.txt || code=$?
    grep -q SDL2 err.txt || fail "display $how: the message does not name SDL2: $(cat err.txt)"
  fi
  [ "$code" -eq 1 ] || fail "display $how: exit code $code, not 1"
  [ "$(wc -l <err.txt)" -eq 1 ] || fail "display $how: stderr is not one line: $(cat err.txt)"
done
echo "window_smoke: ok"

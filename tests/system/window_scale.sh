#!/usr/bin/env bash
# The window's picture at every size under Xvfb and a window manager: on a
# 1024 x 768 desktop it opens larger than 640 x 480, maximised it fills the
# screen's height, Alt+Enter puts it on the whole screen and back without
# the game seeing a key, and --fullscreen opens it there. Each time the
# picture is the headless one, its proportions kept, its pixels sharp (the
# palette's colours only), in black borders.
set -euo pipefail
NAME=window_scale
source "$(dirname "$0")/xvfb.bash"

# Asks the window manager to add (1) or remove (0) states of a window, as a
# title bar's buttons do: state WINDOW 1|0 ATOM [ATOM].
cat > state.c <<'C'
#include <X11/Xlib.h>
#include <stdlib.h>
int main(int argc, char** argv) {
    Display* d = XOpenDisplay(NULL);
    if (!d || argc < 4) return 1;
    XEvent e = {0};
    e.xclient.type = ClientMessage;
    e.xclient.window = (Window)strtoul(argv[1], NULL, 0);
    e.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = atoi(argv[2]);
    e.xclient.data.l[1] = XInternAtom(d, argv[3], False);
    e.xclient.data.l[2] = argc > 4 ? XInternAtom(d, argv[4], False) : 0;
    e.xclient.data.l[3] = 1;
    XSendEvent(d, DefaultRootWindow(d), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XCloseDisplay(d);
    return 0;
}
C
cc -o state state.c -lX11 || fail "cannot build the state helper"

start_xvfb 1024x768
start_wm

printf 'wait 30000\n' >title.script
"$orvande" --headless --clock 12:00:00 --script title.script --screenshot title.png >/dev/null 2>&1 ||
  fail "headless run failed"

size() { xwininfo -id "$wid" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}'; }
# Waits until the window has this size.
await_size() {
  local i
  for i in $(seq 50); do [ "$(size)" = "$1" ] && return 0; sleep 0.1; done
  fail "the window is $(size), not $1 ($2)"
}
states() { xprop -id "$wid" _NET_WM_STATE; }

# The picture in a window of W x H: a whole scale when that fills four
# fifths of the largest that fits, else the largest; centred. Prints
# "w h x y".
box() {
  awk -v W="$1" -v H="$2" 'BEGIN {
    largest = W / 640 < H / 480 ? W / 640 : H / 480
    whole = int(W / 640) < int(H / 480) ? int(W / 640) : int(H / 480)
    if (whole >= 1 && whole >= 0.8 * largest) { w = 640 * whole; h = 480 * whole }
    else if (W * 480 <= H * 640) { w = W; h = int(480 * W / 640) }
    else { h = H; w = int(640 * H / 480) }
    print w, h, int((W - w) / 2), int((H - h) / 2) }'
}

# The window's picture is the title's, at the size the rule gives, sharp,
# black around it.
check_picture() {
  local what="$1" shot="$1.png" W H w h x y colours diff
  settle "$shot"
  W="$(identify -format '%w' "$shot")"
  H="$(identify -format '%h' "$shot")"
  read -r w h x y < <(box "$W" "$H")
  colours="$(identify -format '%k' "$shot")"
  [ "$colours" -le 16 ] || fail "$what: $colours colours, the picture is not sharp"
  convert "$shot" -crop "${w}x${h}+${x}+${y}" +repage -sample 640x480 "$what-frame.png"
  diff="$(compare -metric AE "$what-frame.png" title.png null: 2>&1 || true)"
  [ "$diff" = "0" ] || fail "$what: the ${w}x${h} picture at $x,$y of ${W}x$H is not the title ($diff pixels differ)"
  if [ "$x" -gt 0 ]; then
    for at in "$((x - 1)),$((H / 2))" "$((x + w)),$((H / 2))"; do
      [ "$(convert "$shot" -format "%[pixel:p{$at}]" info:)" = "srgb(0,0,0)" ] ||
        fail "$what: border pixel $at is not black"
    done
  fi
  echo "$NAME: $what: ${W}x$H shows ${w}x$h at $x,$y"
}

# Opened on 1024 x 768: as large as the desktop allows, its title bar's
# room left, at one and a half.
start_game
await_size 960x720 "opened on 1024 x 768"
check_picture opened

# Maximised: the screen's height less the title bar, the largest scale.
./state "$wid" 1 _NET_WM_STATE_MAXIMIZED_VERT _NET_WM_STATE_MAXIMIZED_HORZ
for _ in $(seq 50); do [ "$(size)" != 960x720 ] && break; sleep 0.1; done
states | grep -q MAXIMIZED_HORZ || fail "the window was not maximised: $(states)"
[ "$(size | cut -dx -f1)" -eq 1024 ] || fail "maximised, the window is $(size)"
check_picture maximised

# Alt+Enter: the whole screen at 1.6; the title still waits, the Enter was
# not the game's.
xdotool windowfocus --sync "$wid" >/dev/null 2>&1 || true
xdotool key alt+Return
await_size 1024x768 "Alt+Enter"
states | grep -q FULLSCREEN || fail "Alt+Enter: not on the whole screen: $(states)"
check_picture fullscreen

# Alt+Enter again: a window again.
xdotool key alt+Return
for _ in $(seq 50); do states | grep -q FULLSCREEN || break; sleep 0.1; done
states | grep -q FULLSCREEN && fail "Alt+Enter again: still on the whole screen"
check_picture windowed
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true

# --fullscreen: opens on the whole screen.
start_game --fullscreen
await_size 1024x768 "--fullscreen"
states | grep -q FULLSCREEN || fail "--fullscreen: not on the whole screen: $(states)"
check_picture started-fullscreen
echo "$NAME: ok"

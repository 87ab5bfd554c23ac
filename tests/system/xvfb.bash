# Shared by the real-window tests (sourced with the game's path as $1 and
# NAME set): a private Xvfb, the game in it, and its window's picture once it
# stands still. KEEP=1 keeps the work folder for a look afterwards.
orvande="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
work="$(mktemp -d)"
xvfb_pid=""
wm_pid=""
game_pid=""
wid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || true
  [ -n "${KEEP:-}" ] && echo "kept $work" || rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "$NAME: $*" >&2; exit 1; }
cd "$work"

# Xvfb of this size (WIDTHxHEIGHT) on a display it picks itself.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>display.txt >xvfb.log 2>&1 &
  xvfb_pid=$!
  local display="" i
  for i in $(seq 100); do
    display="$(tr -d '[:space:]' <display.txt)"
    [ -n "$display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat xvfb.log)"
    sleep 0.1
  done
  [ -n "$display" ] || fail "Xvfb gave no display"
  export DISPLAY=":$display"
  xdotool getmouselocation >/dev/null 2>&1 || fail "Xvfb did not start"
}

# ./close WINDOW sends WM_DELETE_WINDOW, as a window manager's close
# button does.
make_close() {
  cat > close.c <<'C'
#include <X11/Xlib.h>
#include <stdlib.h>
int main(int argc, char** argv) {
    Display* d = XOpenDisplay(NULL);
    if (!d || argc < 2) return 1;
    Window w = (Window)strtoul(argv[1], NULL, 0);
    XEvent e = {0};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = XInternAtom(d, "WM_DELETE_WINDOW", False);
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XCloseDisplay(d);
    return 0;
}
C
  cc -o close close.c -lX11 || fail "cannot build the close helper"
}

# A window manager, for what only one does: maximising, the whole screen.
start_wm() {
  openbox --sm-disable >wm.log 2>&1 &
  wm_pid=$!
  local i
  for i in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$wm_pid" 2>/dev/null || fail "the window manager did not start: $(cat wm.log)"
    sleep 0.1
  done
  fail "the window manager did not start"
}

# The game with its clock at noon, and these options; sets wid once its
# window is there.
start_game() {
  ORVANDE_CLOCK=12:00:00 "$orvande" "$@" >game.out 2>game.err &
  game_pid=$!
  local i
  for i in $(seq 100); do
    wid="$(xdotool search --name '^Orvande$' 2>/dev/null | head -1 || true)"
    [ -n "$wid" ] && break
    kill -0 "$game_pid" 2>/dev/null || fail "orvande ended before its window appeared: $(cat game.err)"
    sleep 0.1
  done
  [ -n "$wid" ] || fail "no window appeared"
}

# The window's picture once two captures in a row agree.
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

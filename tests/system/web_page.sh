#!/usr/bin/env bash
# The web page in Debian's Chromium, headless (tests/web/drive.js): the
# title, a key, 31-26 played by two clicks and the computer's reply, F8, a
# reload and F7, the review's button and Esc, a click while the computer
# thinks (not taken). Each picture of the canvas is compared with the headless
# backend's picture of the same input, the saved game with the one the
# headless backend writes; the page's benchmark must give the native
# signature. Needs the page built in build-web/ (./check builds it).
set -euo pipefail
NAME=web_page
orvande="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
root="$(cd "$(dirname "$0")/../.." && pwd)"
web="${ORVANDE_WEB_BUILD:-$root/build-web}"
fail() { echo "$NAME: $*" >&2; exit 1; }
[ -f "$web/orvande.wasm" ] && [ -f "$web/index.html" ] || fail "no page in $web"
work="$(mktemp -d)"
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  [ -n "${KEEP:-}" ] && echo "kept $work" || rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
started=$SECONDS

# The page served from a port that the system picks.
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$web" >server.log 2>&1 &
server=$!
port=""
for _ in $(seq 100); do
  port="$(sed -n 's/.* port \([0-9]*\).*/\1/p' server.log | head -1)"
  [ -n "$port" ] && break
  kill -0 "$server" 2>/dev/null || fail "the server did not start: $(cat server.log)"
  sleep 0.1
done
[ -n "$port" ] || fail "the server gave no port"

mkdir page
node "$root/tests/web/drive.js" "http://127.0.0.1:$port/index.html" page || fail "the page's run failed"

# The same input, headless; each run in its own folder but for the load,
# which reads the game the save wrote.
mkdir folder
headless() {
  printf '%b' "$1" >"$2.script"
  (cd folder && "$orvande" --headless --clock 12:00:00 --script "../$2.script" --screenshot "../$2") \
    >/dev/null 2>&1 || fail "headless run for $2 failed"
}
same() {
  local diff
  [ "$(identify -format '%wx%h' "$1")" = "$(identify -format '%wx%h' "$2")" ] || fail "$1 and $2 differ in size"
  diff="$(compare -metric AE "$1" "$2" null: 2>&1 || true)"
  # A handful of pixels may differ (a clock text that ticked); not a screen.
  [ "${diff%%[^0-9]*}" -le 200 ] 2>/dev/null || fail "$1 and $2 differ in $diff pixels"
  echo "$NAME: $1 and $2: $diff pixels differ"
}
title='wait 30000\n'
game="${title}key Space\nwait 5000\ntext 0\nwait 1000\nkey Enter\nwait 5000\n"
move="${game}click 66 266\nwait 1000\nclick 22 225\nwait 10000\n"
headless "$title" title.png
same page/title.png title.png
headless "${title}key Space\nwait 5000\n" setup.png
same page/setup.png setup.png
headless "$move" after.png
same page/after.png after.png
headless "${move}key F8\nwait 1000\ntext essai\nkey Enter\nwait 3000\n" saved.png
same page/saved.png saved.png
cmp -s page/essai.orv folder/essai.orv || fail "the page saved another game than the headless run"
headless "${game}key F7\nwait 2000\nkey Enter\nwait 3000\n" loaded.png
same page/loaded.png loaded.png
[ "$(compare -metric AE page/game2.png page/loaded.png null: 2>&1 || true)" -gt 200 ] ||
  fail "F7 changed nothing on the page after the reload"
headless "${game}key F7\nwait 2000\nkey Enter\nwait 3000\nkey F11\nwait 3000\n" review.png
same page/review.png review.png
same page/reviewed.png page/loaded.png

# What the folder gave back: the saved game, and a zip of every file, the
# shipped exercises, the uploaded game, the saved game's PDN and the page's
# own screenshot, which shows what its canvas showed.
cmp -s page/downloads/essai.orv folder/essai.orv || fail "the downloaded game is not the saved one"
mkdir unzipped
python3 - page/downloads/orvande.zip unzipped <<'PY' || fail "the zip: see above"
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
bad = z.testzip()
names = sorted(z.namelist())
want = ["autre.orv", "essai.orv", "essai.pdn", "exerc1.dat", "exerc2.dat", "exerc3.dat",
        "orvande-001.png"]
if bad or names != want:
    sys.exit(f"web_page: the zip holds {names} (damaged: {bad}), not {want}")
z.extractall(sys.argv[2])
PY
for f in "$root"/exercises/*.dat; do
  cmp -s "$f" "unzipped/$(basename "$f")" || fail "$(basename "$f") in the zip is not the shipped one"
done
cmp -s unzipped/autre.orv folder/essai.orv || fail "the uploaded game changed on the way"
cmp -s unzipped/essai.pdn folder/essai.pdn || fail "the page's essai.pdn is not the headless run's"
same unzipped/orvande-001.png page/loaded.png
grep -q "refusé(s) : notes.txt" page/figures.json || fail "notes.txt was not refused: $(grep uploadStatus page/figures.json)"

# The figures: the same benchmark, no error, no request elsewhere, a tab
# that idles while it waits for a key.
native="$("$orvande" bench | sed -n 's/^signature //p')"
python3 - "$native" page/figures.json <<'PY' || fail "figures: see above"
import json, sys
native, f = int(sys.argv[1]), json.load(open(sys.argv[2]))
problems = []
if f["benchSignature"] != native:
    problems.append(f"bench signature {f['benchSignature']} in the page, {native} native")
if f["errors"]:
    problems.append("errors on the page: " + "; ".join(f["errors"]))
if f["foreignRequests"]:
    problems.append("requests elsewhere: " + " ".join(f["foreignRequests"]))
for k in ("idleCpuPercent", "turnIdleCpuPercent"):
    if f[k] > 25:
        problems.append(f"{k} {f[k]}: the page keeps its tab busy while it waits")
for p in problems:
    print("web_page: " + p, file=sys.stderr)
print(f"web_page: title after {f['titleMs']} ms; main thread busy {f['idleCpuPercent']} % "
      f"at the title, {f['turnIdleCpuPercent']} % in the person's turn; "
      f"bench {f['benchTotal'].split('time')[1].strip()} (signature {f['benchSignature']})")
sys.exit(1 if problems else 0)
PY
echo "web_page: ok in $((SECONDS - started)) s"

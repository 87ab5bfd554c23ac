#!/usr/bin/env bash
# The web page in Debian's Chromium, headless (tests/web/drive.js, which
# serves the page itself and checks what it can on its own): a game by keys
# and clicks given in one go, F8, a reload mid-game, F7, the review's
# button and Esc, uploads and a
# deletion, a click while the computer thinks (not taken), two pages saving
# in turn, a failing storage, a phone played by taps and its on-screen keys,
# no IndexedDB, pages that cannot start, the page with no network. Each
# picture of the canvas is compared here with the headless backend's
# picture of the same input, the saved games and parties.pdn with the files
# the headless backend writes; the page's benchmark must give the native
# signature, its icons must be the game's own. Needs the page built in
# build-web/ (./check builds it) and the native tree the program is in.
set -euo pipefail
NAME=web_page
orvande="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
root="$(cd "$(dirname "$0")/../.." && pwd)"
web="${ORVANDE_WEB_BUILD:-$root/build-web}"
fail() { echo "$NAME: $*" >&2; exit 1; }
[ -f "$web/orvande.wasm" ] && [ -f "$web/index.html" ] || fail "no page in $web"
work="$(mktemp -d)"
cleanup() { [ -n "${KEEP:-}" ] && echo "kept $work" || rm -rf "$work"; }
trap cleanup EXIT
cd "$work"
started=$SECONDS

# The icons of the web app are those the game draws for the desktop.
"$(dirname "$orvande")/orvande_draw_icon" 192 icon-192.png 512 icon-512.png ||
  fail "the icon tool failed"
for icon in icon-192.png icon-512.png; do
  cmp -s "$icon" "$root/web/$icon" || fail "web/$icon is not the game's icon (orvande_draw_icon)"
  cmp -s "$icon" "$web/$icon" || fail "the page's $icon is not web/$icon"
done
# The service worker's version follows the files it keeps: a file that
# changes gives another.
version() { sed -n "s/^const Version = '\([0-9a-f]\{16\}\)';$/\1/p" "$1/sw.js"; }
[ -n "$(version "$web")" ] || fail "sw.js has no version of the files"
mkdir kept
cp "$web"/*.html "$web"/*.js "$web"/*.wasm "$web"/*.webmanifest "$web"/*.png kept/
rewrite() { cmake -DDIR=kept -DTEMPLATE="$root/web/sw.js" -P "$root/web/version.cmake"; }
rewrite
[ "$(version kept)" = "$(version "$web")" ] || fail "the version of the same files differs"
echo >>kept/orvande.js
rewrite
[ "$(version kept)" != "$(version "$web")" ] || fail "a changed orvande.js keeps the version"

mkdir page
node "$root/tests/web/drive.js" "$web" page || fail "the page's run failed"

# The same input, headless, in a folder of its own (the load reads the
# game that the save wrote).
headless() {
  local folder="${3:-folder}"
  mkdir -p "$folder"
  # Each run from the seed's choices, as the page's runs compared with it:
  # what an earlier run in the folder came to (a game loaded) is not kept.
  rm -f "$folder/orvande.ini"
  printf '%b' "$1" >"$2.script"
  (cd "$folder" && "$orvande" --headless --clock 12:00:00 --script "../$2.script" --screenshot "../$2") \
    >/dev/null 2>&1 || fail "headless run for $2 failed"
}
# The same in a folder that cannot be written, whose saves fail as the
# storage's do ("Erreur d'écriture"): read-only to a user, and mounted
# read-only for root, who writes anywhere else.
readonly_headless() {
  local folder="$3"
  mkdir -p "$folder"
  rm -f "$folder/orvande.ini"
  printf '%b' "$1" >"$2.script"
  if [ "$(id -u)" -ne 0 ]; then
    chmod a-w "$folder"
    (cd "$folder" && "$orvande" --headless --clock 12:00:00 --script "../$2.script" \
      --screenshot "../$2") >/dev/null 2>&1 || fail "headless run for $2 failed"
    chmod u+w "$folder"
  else
    unshare -m sh -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" "$1" &&
      cd "$1" && "$2" --headless --clock 12:00:00 --script "../$3.script" --screenshot "../$3"' \
      sh "$folder" "$orvande" "$2" >/dev/null 2>&1 || fail "headless run for $2 failed"
  fi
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
typed="${game}text 20\nkey Enter\nclick 22 225\nwait 10000\n"
headless "$title" title.png
same page/title.png title.png
same page/nostorage.png title.png
headless "${title}key Space\nwait 5000\n" setup.png
same page/setup.png setup.png
same page/phone-setup.png setup.png
same page/offline.png setup.png
headless "$game" before.png
same page/before.png before.png
same page/phone-before.png before.png
headless "$typed" typed.png
same page/typed.png typed.png
# The save, then the page closed: the game goes to parties.pdn.
headless "${typed}key F8\nwait 1000\ntext essai\nkey Enter\nwait 3000\nclose\n" saved.png
same page/saved.png saved.png
cmp -s page/essai.orv folder/essai.orv || fail "the page saved another game than the headless run"
headless "${game}key F7\nwait 2000\nkey Enter\nwait 3000\n" loaded.png
same page/loaded.png loaded.png
[ "$(compare -metric AE page/game2.png page/loaded.png null: 2>&1 || true)" -gt 200 ] ||
  fail "F7 changed nothing on the page after the reload"
headless "${game}key F7\nwait 2000\nkey Enter\nwait 3000\nkey F11\nwait 3000\n" review.png
same page/review.png review.png
same page/reviewed.png page/loaded.png

# The phone's taps and on-screen keys, each step as its keys give it.
headless "$move" after.png
same page/phone-after.png after.png
hint="${move}key F1\nwait 3000\n"
headless "$hint" hint.png
same page/phone-hint.png hint.png
back="${hint}key F6\nwait 3000\n"
headless "$back" back.png
same page/phone-back.png back.png
list="${back}key F8\nwait 1000\ntext tactile\nkey Enter\nwait 3000\nkey F7\nwait 2000\n"
headless "$list" phone-list.png phone
same page/phone-list.png phone-list.png
headless "${list}click 550 75\nwait 3000\n" phone-loaded.png phone-again
same page/phone-loaded.png phone-loaded.png

# A save the storage refuses, as one the file system refuses.
readonly_headless "${game}key F8\nwait 1000\ntext refus\nkey Enter\nwait 3000\n" failed.png refused
same page/failed.png failed.png
readonly_headless "${move}key F8\nwait 1000\ntext refus\nkey Enter\nwait 3000\n" aborted.png refused
same page/aborted.png aborted.png

# What the folder gave back: the saved game, and a zip of every file (the
# shipped exercises, the uploads, the saved game's PDN, the games file the
# reload appended to, the page's own screenshot), its names in UTF-8.
cmp -s page/downloads/essai.orv folder/essai.orv || fail "the downloaded game is not the saved one"
mkdir unzipped
python3 - page/downloads/orvande.zip unzipped page/uploads/big.pdn <<'PY' || fail "the zip: see above"
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
bad = z.testzip()
names = sorted(z.namelist())
want = sorted(["autre.orv", "big.pdn", "essai.orv", "essai.pdn", "exerc1.dat", "exerc2.dat",
               "exerc3.dat", "orvande-001.png", "orvande.ini", "parties.pdn", "été.pdn"])
if bad or names != want:
    sys.exit(f"web_page: the zip holds {names} (damaged: {bad}), not {want}")
plain = [i.filename for i in z.infolist() if not i.flag_bits & 0x800]
if plain:
    sys.exit(f"web_page: zip names not marked UTF-8: {plain}")
if z.read("big.pdn") != open(sys.argv[3], "rb").read():
    sys.exit("web_page: the 500 KB upload changed on the way")
z.extractall(sys.argv[2])
PY
for f in "$root"/exercises/*.dat; do
  cmp -s "$f" "unzipped/$(basename "$f")" || fail "$(basename "$f") in the zip is not the shipped one"
done
cmp -s unzipped/autre.orv folder/essai.orv || fail "the uploaded game changed on the way"
cmp -s unzipped/essai.pdn folder/essai.pdn || fail "the page's essai.pdn is not the headless run's"
cmp -s unzipped/parties.pdn folder/parties.pdn ||
  fail "the game the reload cut short is not in parties.pdn as the headless close writes it"
same unzipped/orvande-001.png page/loaded.png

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
scales = ", ".join(f"{k} scale {v['scale']:.2f}" for k, v in f["scales"].items())
print(f"web_page: title after {f['titleMs']} ms; main thread busy {f['idleCpuPercent']} % "
      f"at the title, {f['turnIdleCpuPercent']} % in the person's turn; {scales}, "
      f"phone {f['phone']['canvas'][0]} x {f['phone']['canvas'][1]}; "
      f"kept offline: {' '.join(f['workerFiles'])}; "
      f"bench {f['benchTotal'].split('time')[1].strip()} (signature {f['benchSignature']}); "
      f"drive {f['seconds']:.0f} s")
sys.exit(1 if problems else 0)
PY
echo "web_page: ok in $((SECONDS - started)) s"

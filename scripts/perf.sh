#!/usr/bin/env bash
# The program's speed where it shows, side by side with another build of it
# when one is given: perft from the opening and from published positions, the
# search of `orvande bench`, the start of a command-line tool against a
# minimal C++ program, the window's first picture, its CPU in the title's
# animation and its memory under Xvfb, and the CPU and wake-ups of an idle
# person's turn. Each figure is the median of interleaved runs (A B A B ...).
#
#   scripts/perf.sh [BINARY [OTHER_BINARY]]     (BINARY: build/orvande)
#
# RUNS (5) runs of perft, bench and the window, START_RUNS (41) starts,
# IDLE_RUNS (3) idle turns of IDLE_SECONDS (20) each. The window and the idle
# turn need Xvfb and xdotool (./check installs them); without them they are
# left out.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
a="$(absolute "${1:-$here/build/orvande}")"
b=""
[ $# -ge 2 ] && b="$(absolute "$2")"
for program in "$a" ${b:+"$b"}; do
  [ -x "$program" ] || { echo "perf: $program is not a program" >&2; exit 2; }
done
runs="${RUNS:-5}"
start_runs="${START_RUNS:-41}"
idle_runs="${IDLE_RUNS:-3}"
idle_seconds="${IDLE_SECONDS:-20}"

# The private Xvfb, the work folder and its clean-up of the window tests.
NAME=perf
source "$here/tests/system/xvfb.bash" "$a"
c++ -O2 -std=c++20 -o perf_probe "$here/scripts/perf_probe.cpp" -lX11 ||
  fail "cannot build scripts/perf_probe.cpp (libx11-dev)"
printf '#include <iostream>\nint main() { std::cout << "orvande 1.0.0\\n"; }\n' >minimal.cpp
c++ -O2 -o minimal minimal.cpp || fail "cannot build the minimal C++ program"

programs=(a)
[ -n "$b" ] && programs+=(b)
program() { if [ "$1" = a ]; then echo "$a"; else echo "$b"; fi; }

median() {
  sort -g "$1" | awk '{v[NR] = $1} END {
    if (NR == 0) print "n/a"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
# One line of the table: the label, then each program's median of KEY times
# SCALE, and their ratio when there are two.
row() {
  local label="$1" key="$2" scale="$3" format="$4" line values=()
  line="$(printf '%-40s' "$label")"
  for p in "${programs[@]}"; do
    values+=("$(median "$key.$p" | awk -v s="$scale" '$1 == "n/a" {print; next} {print $1 * s}')")
    line+="$(printf " %12s" "$(printf "$format" "${values[-1]}" 2>/dev/null || echo n/a)")"
  done
  if [ ${#values[@]} -eq 2 ]; then
    line+="$(awk -v x="${values[0]}" -v y="${values[1]}" 'BEGIN {
      if (x + 0 == 0 || y + 0 == 0) printf " %8s", "n/a"; else printf " %8.2f", x / y }')"
  fi
  echo "$line"
}

# ------------------------------------------------------------ perft
# name, position, depth, published count.
kings() { seq -s, "$1" "$2" | sed 's/[0-9]\+/K&/g'; }
perfts=(
  "opening|start --side human|9|41022423"
  "Woldouby|W:B12,13,14,16,18,19,21,23,24,26:W25,27,28,30,32,33,34,35,37,38|14|58360286"
  "Random178|B:BK17,K24:W6,9,10,11,20,21,22,23,30,K31,33,37,41,42,43,44,46|8|86724219"
  "all kings|W:W$(kings 31 50):B$(kings 1 20)|9|8558321"
  "almost promotion|W:W6,7,8,9,10:B41,42,43,44,45|8|138362698"
)
for ((i = 0; i < runs; ++i)); do
  for p in "${programs[@]}"; do
    for n in "${!perfts[@]}"; do
      IFS='|' read -r name position depth count <<<"${perfts[$n]}"
      # shellcheck disable=SC2086 # the opening's position carries its side
      ./perf_probe run perft.out "$(program "$p")" perft $position "$depth" >>"perft$n.$p"
      [ "$(cat perft.out)" = "$count" ] ||
        fail "perft $name depth $depth: $(program "$p") counts $(cat perft.out), published $count"
    done
    "$(program "$p")" bench | sed -n 's/^total .* \([0-9.]*\) M\/s$/\1/p' >>bench.$p
  done
done

# ------------------------------------------------------------ start
for ((i = 0; i < start_runs; ++i)); do
  for p in "${programs[@]}"; do ./perf_probe run - "$(program "$p")" --version >>start.$p; done
  ./perf_probe run - ./minimal >>minimal.a
done

# ------------------------------------------------------------ window and idle turn
window=yes
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || window=""
if [ -n "$window" ]; then
  start_xvfb 800x600
  # The first picture is the title's; its animation runs for some seconds more.
  for ((i = 0; i < runs; ++i)); do
    for p in "${programs[@]}"; do
      read -r ms cpu resident peak < <(ORVANDE_CLOCK=12:00:00 ./perf_probe window 2000 "$(program "$p")")
      echo "$ms" >>frame.$p
      echo "$cpu" >>animation.$p
      echo "$resident" >>resident.$p
      echo "$peak" >>peak.$p
    done
  done

  cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%d\n", s}'; }
  sleeps() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ {s += $2} END {print s}'; }
  for ((i = 0; i < idle_runs; ++i)); do
    for p in "${programs[@]}"; do
      orvande="$(program "$p")"
      start_game
      xdotool windowfocus --sync "$wid" >/dev/null 2>&1 || true
      sleep 0.5
      xdotool key Return  # the title
      sleep 0.5
      xdotool key Return  # the setup: the game starts
      # The person's turn: once the program has used under 5 ms of CPU in half a second.
      before="$(cpu_ns "$game_pid")"
      for _ in $(seq 120); do
        sleep 0.5
        now="$(cpu_ns "$game_pid")"
        [ $((now - before)) -lt 5000000 ] && break
        before="$now"
      done
      cpu0="$(cpu_ns "$game_pid")" sleeps0="$(sleeps "$game_pid")" t0="$(date +%s%N)"
      sleep "$idle_seconds"
      cpu1="$(cpu_ns "$game_pid")" sleeps1="$(sleeps "$game_pid")" t1="$(date +%s%N)"
      kill -0 "$game_pid" 2>/dev/null || fail "$orvande ended in the person's turn: $(cat game.err)"
      kill "$game_pid"
      wait "$game_pid" 2>/dev/null || true
      game_pid=""
      awk -v c=$((cpu1 - cpu0)) -v t=$((t1 - t0)) 'BEGIN {print 100 * c / t}' >>idle.$p
      awk -v s=$((sleeps1 - sleeps0)) -v t=$((t1 - t0)) 'BEGIN {print s * 1e9 / t}' >>wakeups.$p
    done
  done
fi

# ------------------------------------------------------------ the table
echo "A: $a"
[ -n "$b" ] && echo "B: $b"
header="$(printf '%-40s %12s' "median of interleaved runs" A)"
[ -n "$b" ] && header+="$(printf ' %12s %8s' B A/B)"
echo "$header"
for n in "${!perfts[@]}"; do
  IFS='|' read -r name position depth count <<<"${perfts[$n]}"
  row "perft $name, depth $depth (s)" "perft$n" 1 '%.3f'
done
row "bench (M positions/s)" bench 1 '%.3f'
row "--version (ms, $start_runs runs)" start 1000 '%.2f'
# The yardstick: a program that links the standard library alone.
both=("${programs[@]}")
programs=(a)
row "a minimal C++ program (ms)" minimal 1000 '%.2f'
programs=("${both[@]}")
if [ -n "$window" ]; then
  row "window: first picture (ms)" frame 1 '%.1f'
  row "window: CPU in the title (% of a core)" animation 1 '%.1f'
  row "window: resident at the title (MiB)" resident 0.0009765625 '%.1f'
  row "window: peak resident (MiB)" peak 0.0009765625 '%.1f'
  row "person's turn: CPU (% of a core, ${idle_seconds} s)" idle 1 '%.2f'
  row "person's turn: wake-ups per second" wakeups 1 '%.1f'
else
  echo "(no Xvfb or xdotool: the window and the idle turn are left out)"
fi

#!/usr/bin/env bash
# Measures tavrin-cli.exe's batch mode under Wine against itself on one thread and against the
# Linux tavrin-cli on the same lines: text on 1, 2, 4 and 8 threads, and --sheet on 1 and 8.
# Each round also times the Windows program on no input (Wine's start and end, some 80 ms) and
# takes that off the Windows runs, so that the ratios are those of the work. Prints the medians
# of the rounds (ratios taken within each round) and the ratios the targets are written in:
#   - under Wine, N threads chart at least 0.6 x N times the lines of one (on N free cores:
#     on a busy machine the Linux program falls short by as much);
#   - the Windows program's time against the Linux program's, text and --sheet.
# Builds the Windows programs (scripts/windows-deps.sh, `cmake --preset windows`) and the Linux
# build/app/cli/tavrin-cli first.
# Usage: scripts/bench-windows.sh [line-count [rounds]]   (default 400000 lines, 5 rounds)
set -euo pipefail
. "$(dirname "$0")/lib.sh"
count=${1:-400000}
rounds=${2:-5}

scripts/windows-deps.sh
cmake --preset windows >&2
cmake --build --preset windows >&2
exe=build-windows/app/cli/tavrin-cli.exe
settings=()
if [ ! -f build/CMakeCache.txt ]; then settings=(-DTAVRIN_BUILD_QT=OFF); fi
configure build ${settings[@]+"${settings[@]}"}
build build tavrin-cli
linux=$(target_file build tavrin-cli)

# One Wine server for every run, made before anything is timed.
export WINEPREFIX=$PWD/build-windows/wine
mkdir -p "$WINEPREFIX"
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
"$wineserver" -p 2>/dev/null || true
on_exit "'$wineserver' -k"
scripts/wine-run.sh "$exe" --help </dev/null >/dev/null 2>&1

scratch_dir work
awk -v n="$count" -f scripts/sample-lines.awk > "$work/lines.txt"
now="2026-12-17 12:00:00"
# Nanoseconds of one run over INPUT, its output thrown away: run_ns INPUT PROGRAM ARG...
run_ns() {
  local input=$1 start end
  shift
  start=$(date +%s%N)
  "$@" --now "$now" < "$input" > /dev/null 2>&1 || true
  end=$(date +%s%N)
  echo $((end - start))
}
wine() { scripts/wine-run.sh "$exe" "$@"; }
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

threads="1 2 4 8"
# A round's columns: the start, then Windows text on each thread count, Linux text on each,
# Windows --sheet on 1 and 8, Linux --sheet on 1 and 8.
: > "$work/rounds"
for round in $(seq "$rounds"); do
  row=$(run_ns /dev/null wine --jobs 1)
  for n in $threads; do row="$row $(run_ns "$work/lines.txt" wine --jobs "$n")"; done
  for n in $threads; do row="$row $(run_ns "$work/lines.txt" "$linux" --jobs "$n")"; done
  for n in 1 8; do row="$row $(run_ns "$work/lines.txt" wine --jobs "$n" --sheet)"; done
  for n in 1 8; do row="$row $(run_ns "$work/lines.txt" "$linux" --jobs "$n" --sheet)"; done
  echo "$row" >> "$work/rounds"
done

# column EXPR: EXPR over a round's fields (s the start; w1 w2 w4 w8 the Windows text runs less
# the start; l1 l2 l4 l8 the Linux ones; ws1 ws8, ls1 ls8 the --sheet runs), median of rounds.
column() {
  awk -v n="$count" "{ s = \$1; w1 = \$2 - s; w2 = \$3 - s; w4 = \$4 - s; w8 = \$5 - s
    l1 = \$6; l2 = \$7; l4 = \$8; l8 = \$9; ws1 = \$10 - s; ws8 = \$11 - s; ls1 = \$12; ls8 = \$13
    print $1 }" "$work/rounds" | median
}
printf '%d lines, medians of %d rounds (ratios taken within each round); Wine start and end %.0f ms\n' \
  "$count" "$rounds" "$(column 's / 1e6')"
for n in $threads; do
  printf 'text, %d thread(s): Wine %8.0f lines/s, %.2f x one thread = %.2f x the threads (target >= 0.6);' \
    "$n" "$(column "n / (w$n / 1e9)")" "$(column "w1 / w$n")" "$(column "w1 / w$n / $n")"
  printf ' Linux %8.0f lines/s, %.2f x the threads; Wine / Linux time %.2f\n' \
    "$(column "n / (l$n / 1e9)")" "$(column "l1 / l$n / $n")" "$(column "w$n / l$n")"
done
for n in 1 8; do
  printf -- '--sheet, %d thread(s): Wine %8.0f lines/s, Linux %8.0f lines/s; Wine / Linux time %.2f\n' \
    "$n" "$(column "n / (ws$n / 1e9)")" "$(column "n / (ls$n / 1e9)")" "$(column "ws$n / ls$n")"
done

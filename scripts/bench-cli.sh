#!/usr/bin/env bash
# Measures tavrin-cli's batch mode against the query alone, on the same lines in one run:
# generates varied lines (every accepted form, some lines that give a message), then, in each of
# several rounds, times RunQuery over them (build/bench/bench_cli) and the program over them: text
# and JSON on one thread, text on 2, 4 and 8 threads. Prints the medians of the rounds and the
# ratios the targets are written in, since machines differ in speed:
#   - text on one thread spends at most 25 % of a line's time outside RunQuery
#     (lines/s at least 0.75 / RunQuery's time a line);
#   - a JSON record costs at most twice a text record;
#   - N threads chart at least 0.8 x N times the lines of one, up to 8.
# Sets up what the command line needs and builds build/app/cli/tavrin-cli and
# build/bench/bench_cli first unless CLI and BENCH are set (a new build/ goes without the window).
# The one-thread runs and the RunQuery benchmark share one processor (CORE, default 2).
# Options after the two numbers go to every run of tavrin-cli; --terms also to the benchmark.
# Usage: scripts/bench-cli.sh [line-count [rounds [tavrin-cli options...]]]
#   (default 200000 lines, 5 rounds), e.g. scripts/bench-cli.sh 200000 5 --terms precise
set -euo pipefail
. "$(dirname "$0")/lib.sh"
count=${1:-200000}
rounds=${2:-5}
shift 2 2>/dev/null || shift $#
options=("$@")
core=${CORE:-2}
bench_options=()
for ((k = 0; k < ${#options[@]}; ++k)); do
  case "${options[k]}" in
    --terms) bench_options+=("--terms=${options[k + 1]:-}") ;;
    --terms=*) bench_options+=("${options[k]}") ;;
  esac
done

if [ -z "${CLI:-}" ] || [ -z "${BENCH:-}" ]; then
  scripts/setup-deps.sh --cli >&2
  settings=()
  if [ ! -f build/CMakeCache.txt ]; then settings=(-DTAVRIN_BUILD_QT=OFF); fi
  configure build ${settings[@]+"${settings[@]}"}
  build build tavrin-cli bench_cli
fi
cli=${CLI:-$(target_file build tavrin-cli)}
bench=${BENCH:-$(target_file build bench_cli)}

scratch_dir work

# Deterministic variety: every accepted form over the whole table.
awk -v n="$count" -f scripts/sample-lines.awk > "$work/lines.txt"

now="2026-12-17 12:00:00"
# Nanoseconds of one run of the program over the lines, its output thrown away.
run_ns() {
  local start end
  start=$(date +%s%N)
  "$@" ${options[@]+"${options[@]}"} --now "$now" < "$work/lines.txt" > /dev/null || true
  end=$(date +%s%N)
  echo $((end - start))
}
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

threads="2 4 8"
# Each round's figures are taken together: a ratio is worked out within a round, where the
# machine's speed has had little time to drift, and the median of the rounds' ratios is shown.
: > "$work/rounds"
for round in $(seq "$rounds"); do
  q=$(taskset -c "$core" "$bench" --lines="$work/lines.txt" ${bench_options[@]+"${bench_options[@]}"} \
    --benchmark_filter='^BM_RunQuery$' --benchmark_min_time=0.5 --benchmark_format=csv 2>/dev/null |
    awk -F, '$1 == "\"BM_RunQuery\"" || $1 == "BM_RunQuery" {print $3}')
  t1=$(run_ns taskset -c "$core" "$cli" --jobs 1)
  j1=$(run_ns taskset -c "$core" "$cli" --jobs 1 --json)
  line="$q $t1 $j1"
  for n in $threads; do line="$line $(run_ns "$cli" --jobs "$n")"; done
  echo "$line" >> "$work/rounds"
done

# Column k of the rounds through an awk expression of q (RunQuery ns), t (text ns), j (JSON
# ns), p (ns on the k-th thread count), then the median.
column() {
  awk -v n="$count" -v k="${2:-0}" "{q = \$1; t = \$2; j = \$3; p = \$(3 + k); print $1}" "$work/rounds" | median
}
printf '%d lines, medians of %d rounds (ratios taken within each round)\n' "$count" "$rounds"
printf 'RunQuery alone:        %8.0f ns a line\n' "$(column 'q')"
printf 'text, 1 thread:        %8.0f lines/s  outside RunQuery %4.1f %% of a line (target <= 25 %%)\n' \
  "$(column 'n / (t / 1e9)')" "$(column '100 * (1 - q * n / t)')"
printf 'JSON, 1 thread:        %8.0f lines/s  a JSON record costs %.2f text records (target <= 2)\n' \
  "$(column 'n / (j / 1e9)')" "$(column 'j / t')"
k=0
for n in $threads; do
  k=$((k + 1))
  printf 'text, %d threads:       %8.0f lines/s  %.2f x one thread = %.2f x the thread count (target >= 0.8)\n' \
    "$n" "$(column 'n / (p / 1e9)' "$k")" "$(column 't / p' "$k")" "$(column "t / p / $n" "$k")"
done

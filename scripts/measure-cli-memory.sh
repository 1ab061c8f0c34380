#!/usr/bin/env bash
# Measures the peak memory of tavrin-cli's batch mode on the 200,000 generated lines (4.9 MB)
# at 1, 16 and 256 threads, for text, JSON, JSON with the sheet and CSV with the sheet, and
# holds each against the README's bound: 4 bytes of memory per input byte for text, 10 for JSON
# or CSV, and 256 KiB a thread (its stack and its share of the heap). Prints one row per run
# (peak resident memory from GNU time, the median of the rounds) and fails when a median
# passes its bound.
# Builds build/app/cli/tavrin-cli first unless CLI is set.
# Usage: scripts/measure-cli-memory.sh [line-count [rounds]]   (default 200000 lines, 3 rounds)
set -euo pipefail
. "$(dirname "$0")/lib.sh"
count=${1:-200000}
rounds=${2:-3}

if [ -z "${CLI:-}" ]; then
  scripts/setup-deps.sh --cli >&2
  settings=()
  if [ ! -f build/CMakeCache.txt ]; then settings=(-DTAVRIN_BUILD_QT=OFF); fi
  configure build ${settings[@]+"${settings[@]}"}
  build build tavrin-cli
fi
cli=${CLI:-$(target_file build tavrin-cli)}
bash scripts/setup-deps.sh time >&2

scratch_dir work
awk -v n="$count" -f scripts/sample-lines.awk > "$work/lines.txt"
input_bytes=$(wc -c < "$work/lines.txt")
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

failed=0
printf '%d lines, %d bytes; peak resident memory, median of %d rounds\n' "$count" "$input_bytes" "$rounds"
printf '%-16s %8s %10s %10s %8s\n' output threads 'peak KiB' 'bound KiB' 'B/byte'
for options in "" "--json" "--json --sheet" "--csv --sheet"; do
  per_byte=10
  [ -z "$options" ] && per_byte=4
  for threads in 1 16 256; do
    bound=$((input_bytes * per_byte / 1024 + 256 * threads))
    peak=$(for round in $(seq "$rounds"); do
      # shellcheck disable=SC2086  # the options are words
      /usr/bin/time -f '%M' -o "$work/time" "$cli" $options --jobs "$threads" --now "2026-12-17 12:00:00" \
        < "$work/lines.txt" > /dev/null || true
      tail -n 1 "$work/time"
    done | median)
    printf '%-16s %8d %10d %10d %8.1f\n' "${options:-text}" "$threads" "$peak" "$bound" \
      "$(awk -v p="$peak" -v b="$input_bytes" 'BEGIN {print p * 1024 / b}')"
    if [ "$peak" -gt "$bound" ]; then failed=1; fi
  done
done
exit "$failed"

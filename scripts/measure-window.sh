#!/usr/bin/env bash
# Measures the window program on a screen, offscreen (QT_QPA_PLATFORM=offscreen) and under Xvfb
# with openbox, RUNS times each (default 9), and prints the median, least and most of each:
#   first_frame_ms      process start to the first painted frame
#   search_to_frame_ms  a click on the search button, half a second after the start, to the end
#                       of the frame that paints the report (the window and its result box)
#   search_again_ms     the same for a second search, of another line
#   vmhwm_before_kb     peak resident memory before the help tab opens
#   vmhwm_after_kb      the same after the help tab has shown its page
# build/bench/measure_window is the same window, skin and backend as tavrin (see its header).
# Usage: scripts/measure-window.sh [build-dir]   (RUNS=n; CPU=n pins every run to core n)
set -euo pipefail
. "$(dirname "$0")/lib.sh"
build=${1:-build}
runs=${RUNS:-9}
pin=()
if [ -n "${CPU:-}" ]; then pin=(taskset -c "$CPU"); fi

scripts/setup-deps.sh xvfb x11-utils openbox >&2
configure "$build" -DTAVRIN_BUILD_QT=ON -DTAVRIN_BUILD_BENCHMARKS=ON
build "$build" measure_window tavrin
program=$(target_file "$build" measure_window)

# One run per line of output, "name value"; prints "name median min max" per name.
summarise() {
  sort -k1,1 -k2,2g | awk '{ v[$1] = v[$1] " " $2 }
    END { for (k in v) { n = split(v[k], a, " ");
          printf "  %-20s median %9s   min %9s   max %9s\n", k, a[int((n + 1) / 2)], a[1], a[n] } }' | sort
}

measure() {  # label, then the environment of the runs
  local label=$1
  shift
  echo "$label ($runs runs):"
  for _ in $(seq "$runs"); do
    "${pin[@]}" env "$@" "$program" "$(date +%s%N)" 2>/dev/null
  done | summarise
}

measure "offscreen" QT_QPA_PLATFORM=offscreen

start_display
start_window_manager
measure "Xvfb + openbox"

#!/usr/bin/env bash
# Measures the window program on a screen, offscreen (QT_QPA_PLATFORM=offscreen) and under Xvfb
# with openbox, RUNS times each (default 7), and prints the median of every figure:
#   first_frame_ms      process start to the first painted frame
#   search_to_frame_ms  a click on the search button to the frame that paints the report
#   vmhwm_before_kb     peak resident memory before the help tab opens
#   vmhwm_after_kb      the same after the help tab has shown its page
# build/bench/measure_window is the same window, skin and backend as tavrin (see its header).
# Usage: scripts/measure-window.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${RUNS:-7}

scripts/setup-deps.sh xvfb x11-utils openbox >&2
cmake --build "$build" --target measure_window tavrin --parallel >/dev/null
program="$build/bench/measure_window"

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
    env "$@" "$program" "$(date +%s%N)" 2>/dev/null
  done | summarise
}

measure "offscreen" QT_QPA_PLATFORM=offscreen

display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $wm $xvfb 2>/dev/null || true' EXIT
wm=
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
DISPLAY=$display openbox >/dev/null 2>&1 &
wm=$!
sleep 0.5
measure "Xvfb + openbox" -u QT_QPA_PLATFORM DISPLAY="$display"

#!/usr/bin/env bash
# Measures the window program on a screen, offscreen (QT_QPA_PLATFORM=offscreen) and under Xvfb
# with openbox, RUNS times each (default 9), and prints the median, least and most of each:
#   first_frame_ms      process start to the first painted frame
#   search_to_frame_ms  a click on the search button, half a second after the start, to the end
#                       of the frame that paints the report (the window and its result box)
#   search_again_ms     the same for a second search, of another line
#   vmhwm_before_kb     peak resident memory before the help tab opens
#   vmhwm_after_kb      the same after the help tab has shown its page
#   help_to_frame_ms    the help tab's click to the frame with its page's view
#   children_after_help child processes once the help page shows (0: no browser engine)
# Each run starts with the settings file and history a person would have, in a folder of the
# script's own.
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

scratch_dir session
export XDG_CONFIG_HOME=$session/config XDG_DATA_HOME=$session/data XDG_RUNTIME_DIR=$session/runtime
mkdir -p "$XDG_CONFIG_HOME/tavrin" "$XDG_DATA_HOME/tavrin" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
printf '[chart]\nplace = 四川成都\nterms = precise\n\n[input]\nlast = 张三 男 1992年12月3日19点\n' \
  >"$XDG_CONFIG_HOME/tavrin/settings.ini"
for i in $(seq 30); do echo "李四 女 1990年5月${i}日8点"; done >"$XDG_DATA_HOME/tavrin/history.txt"

measure "offscreen" QT_QPA_PLATFORM=offscreen

start_display
start_window_manager
measure "Xvfb + openbox"

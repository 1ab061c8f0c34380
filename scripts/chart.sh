#!/usr/bin/env bash
# Casts a chart on a fresh Debian 12 machine: installs what the build needs, builds the window
# program tavrin and the command line tavrin-cli in build/, then
#   - with no arguments and a display ($DISPLAY or $WAYLAND_DISPLAY): opens the window;
#   - with arguments, or with no display: prints the chart of the words (with no words, of
#     张三 男 1992年12月3日19点) in the terminal. Options of tavrin-cli pass through
#     (scripts/chart.sh --help).
# Usage: scripts/chart.sh [tavrin-cli options] [WORDS...]
set -euo pipefail
. "$(dirname "$0")/lib.sh"

scripts/setup-deps.sh >&2
configure build -DTAVRIN_BUILD_QT=ON
build build tavrin-cli tavrin

if [ $# -eq 0 ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  exec "$(target_file build tavrin)"
fi
if [ $# -eq 0 ]; then
  set -- 张三 男 1992年12月3日19点
fi
exec "$(target_file build tavrin-cli)" "$@"

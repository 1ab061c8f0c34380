#!/usr/bin/env bash
# Casts a chart on a fresh Debian 12 machine: installs what the build needs, builds the window
# program tavrin and the command line tavrin-cli in build/, then
#   - with no words and a display ($DISPLAY or $WAYLAND_DISPLAY): opens the window;
#   - with words, or with no display: prints the chart of the words (with no words, of
#     张三 男 1992年12月3日19点) in the terminal. Options of tavrin-cli pass through
#     (scripts/chart.sh --help).
# Usage: scripts/chart.sh [tavrin-cli options] [WORDS...]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-deps.sh --cli >&2
if [ ! -f build/CMakeCache.txt ]; then
  # The command line needs no window: a build folder made here leaves the Qt room out
  # (scripts/test.sh turns it on again).
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIN_BUILD_QT=OFF >&2
fi
targets=(--target tavrin-cli)
if grep -q '^build tavrin: phony' build/build.ninja; then  # the window program is configured
  targets+=(--target tavrin)
fi
cmake --build build "${targets[@]}" --parallel >&2

if [ $# -eq 0 ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; } && [ -x build/app/window/tavrin ]; then
  exec build/app/window/tavrin
fi
if [ $# -eq 0 ]; then
  set -- 张三 男 1992年12月3日19点
fi
exec build/app/cli/tavrin-cli "$@"

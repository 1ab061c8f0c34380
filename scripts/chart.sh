#!/usr/bin/env bash
# Casts a chart on a fresh Debian 12 machine: installs what the build needs, builds tavrin-cli
# in build/ and runs it. With no arguments it charts 张三 男 1992年12月3日19点; otherwise
# the arguments, options of tavrin-cli included (scripts/chart.sh --help).
# Usage: scripts/chart.sh [tavrin-cli options] [WORDS...]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-deps.sh --cli >&2
if [ ! -f build/CMakeCache.txt ]; then
  # The command line needs no window: a build folder made here leaves the Qt room out
  # (scripts/test.sh turns it on again).
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIN_BUILD_QT=OFF >&2
fi
cmake --build build --target tavrin-cli --parallel >&2

if [ $# -eq 0 ]; then
  set -- 张三 男 1992年12月3日19点
fi
exec build/app/cli/tavrin-cli "$@"

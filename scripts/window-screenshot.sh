#!/usr/bin/env bash
# Runs the real window program under Xvfb with openbox, drives it with xdotool as a person
# would (a search with the example line already in the box, the help tab and back) and saves
# screenshots of the window: OUT-report.png, OUT-help.png.
# Usage: scripts/window-screenshot.sh [build-dir] [OUT]   (default: build, build/window)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-$build/window}

scripts/setup-deps.sh xvfb x11-utils openbox xdotool imagemagick >&2
cmake --build "$build" --target tavrin --parallel >/dev/null

display=:$((80 + RANDOM % 9))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
pids=($!)
trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT
export DISPLAY=$display
unset QT_QPA_PLATFORM
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 0.5

"$build/app/window/tavrin" &
pids+=($!)
window=$(xdotool search --sync --onlyvisible --name '八字排盘-青禾' | head -1)
sleep 0.5
# Client coordinates of the skin at 500 x 400: the search button, the two tabs.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.4; }
click 481 38                 # search: the box holds 张三 男 1992年12月3日19点 at the start
import -window "$window" "$out-report.png"
click 185 67                 # 使用帮助
sleep 1.5
import -window "$window" "$out-help.png"
click 65 67                  # 排盘结果
click 474 10                 # the close button
wait "${pids[2]}"
echo "exit code $?; screenshots $out-report.png $out-help.png"

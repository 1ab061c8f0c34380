#!/usr/bin/env bash
# Measures the demonstration window on the Qt backend (build/app/demo/tavrin-qt-demo):
#   - process start to the first painted frame, offscreen and under Xvfb (median and best of N);
#   - peak resident memory (VmHWM) before the browser is first created;
#   - first selection of the help page to the page loaded (a local page), and the memory after;
#   - whether an OpenGL driver was loaded, before and after the browser.
# Targets on the development machine: first frame at most 60 ms offscreen and 80 ms under Xvfb,
# VmHWM before the browser at most 45 MB, help page loaded within 300 ms.
# Usage: scripts/measure-qt.sh [runs]   (default 20; CPU=n pins every run to core n)
set -euo pipefail
. "$(dirname "$0")/lib.sh"
runs=${1:-20}
build=${BUILD:-build}

bash scripts/setup-deps.sh xvfb >&2
configure "$build" -DTAVRIN_BUILD_QT=ON
build "$build" tavrin-qt-demo
demo=$(target_file "$build" tavrin-qt-demo)
pin=()
if [ -n "${CPU:-}" ]; then pin=(taskset -c "$CPU"); fi

scratch_dir work

# One run: the time from just before the program starts to its first frame, in ms, and the
# program's own report lines.
run_once() {
  local start
  start=$(date +%s%N)
  "${pin[@]}" "$demo" --measure "$@" > "$work/out" 2>/dev/null || true
  awk -v s="$start" '/^first-frame-realtime-ns/ { printf "first-frame-ms %.1f\n", ($2 - s) / 1e6; next } { print }' "$work/out"
}

# Median and best of the first-frame times of N runs.
first_frames() {
  for _ in $(seq "$runs"); do run_once --quit-after-frame | awk '/^first-frame-ms/ { print $2 }'; done |
    sort -n | awk '{ v[NR] = $1 } END { printf "median %.1f ms, best %.1f ms (%d runs)\n", v[int((NR + 1) / 2)], v[1], NR }'
}

echo "== offscreen (QT_QPA_PLATFORM=offscreen)"
export QT_QPA_PLATFORM=offscreen
echo "start to first frame: $(first_frames)"
run_once --quit-after-frame | grep -E '^(vmhwm-first-frame-kb|opengl-loaded) '
unset QT_QPA_PLATFORM

echo "== Xvfb"
start_display
sleep 0.3
echo "start to first frame: $(first_frames)"

# The help page: a local page, so the network plays no part.
cat > "$work/help.html" <<'EOF'
<!doctype html><html lang="zh-CN"><meta charset="utf-8"><title>使用帮助</title>
<body style="font-family: sans-serif"><h1>使用帮助</h1><p>输入一行文字，如 张三 男 1992年12月3日19点。</p></body></html>
EOF
echo "help page, three runs:"
for _ in 1 2 3; do
  run_once --open-help --homepage "file://$work/help.html" |
    grep -E '^(vmhwm-before-browser-kb|help-page-(loaded|failed)-ms|vmhwm-after-browser-kb|opengl-loaded-after-browser) ' |
    tr '\n' ' '
  echo
done

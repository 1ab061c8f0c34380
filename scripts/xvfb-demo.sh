#!/usr/bin/env bash
# Runs the demonstration window (tavrin-qt-demo) on a virtual X display with the openbox window
# manager and drives it with xdotool: drag by the caption, resize by a corner, hover and press
# images, type into the input box (Chinese too), switch tabs, maximise and restore by a double
# click, close. Each step is checked and saved as a screenshot to look at.
# Usage: scripts/xvfb-demo.sh [output-dir]   (default build/xvfb-shots)
set -euo pipefail
. "$(dirname "$0")/lib.sh"
build=${BUILD:-build}
shots=${1:-$build/xvfb-shots}

bash scripts/setup-deps.sh xvfb xdotool openbox x11-apps imagemagick >&2
configure "$build" -DTAVRIN_BUILD_QT=ON
build "$build" tavrin-qt-demo
demo=$(target_file "$build" tavrin-qt-demo)
mkdir -p "$shots"
rm -f "$shots"/*.png

start_display
start_window_manager

cat > "$shots/help.html" <<'EOF'
<!doctype html><html lang="zh-CN"><meta charset="utf-8"><title>使用帮助</title>
<body style="font-family: sans-serif"><h1>使用帮助</h1><p>输入一行文字，如 张三 男 1992年12月3日19点，点击放大镜排盘。</p></body></html>
EOF
"$demo" --trace --homepage "file://$(realpath "$shots")/help.html" >"$shots/demo.log" 2>&1 &
demo_pid=$!
on_exit "kill $demo_pid 2>/dev/null"
window=$(xdotool search --sync --onlyvisible --name "八字排盘" | head -1)
sleep 0.5

# Waits (at most 5 s) until the demonstration has traced LINE, then lets it paint.
traced() {
  for _ in $(seq 50); do grep -qx "$1" "$shots/demo.log" && { settle 0.3; return 0; }; sleep 0.1; done
  return 1
}

geometry
check "the window opens at 500 x 400" test "$WIDTH" -eq 500 -a "$HEIGHT" -eq 400
shot 01-start

# Type into the input box, Chinese included, then search (the demonstration echoes the line).
xdotool mousemove $(at 100 40) click 1
settle
# xdotool maps each Chinese character onto a spare key code in turn, and the window reloads
# the keyboard map each time: slow enough for each to land, and the click waits for them.
xdotool type --delay 120 "张三 男 1992年12月3日19点"
settle
xdotool mousemove $(at $((WIDTH - 5 - 14)) 38) click 1
check "the search button clicked" traced "click btnSearch"
shot 02-typed-and-searched
check "the typed line reached the result box (ink in its first line)" \
  darker "$(mean 02-typed-and-searched 10 88 180 14)" "$(mean 01-start 10 88 180 14)"


# Drag by the caption band (the title label).
x0=$X y0=$Y
# The pointer moves in steps, as a hand does, starting with a small one: a move starts once the
# pointer leaves the press point (then the window manager follows it, not the pixels before).
drag() {  # drag FROM_X FROM_Y TO_X TO_Y (window-relative)
  xdotool mousemove $(at "$1" "$2") mousedown 1
  sleep 0.2
  xdotool mousemove $(at $(($1 + 2)) "$2")
  sleep 0.1
  for step in 1 2 3 4; do
    xdotool mousemove $(at $(($1 + ($3 - $1) * step / 4)) $(($2 + ($4 - $2) * step / 4)))
    sleep 0.1
  done
  xdotool mouseup 1
}
drag 200 10 320 70
settle
geometry
# Within the two pixels that start the move.
moved_by() { [ $(($1 - $3)) -ge -2 ] && [ $(($1 - $3)) -le 2 ] && [ $(($2 - $4)) -ge -2 ] && [ $(($2 - $4)) -le 2 ]; }
check "dragged by the caption: moved by 120,60 (got $((X - x0)),$((Y - y0)))" moved_by $((X - x0)) $((Y - y0)) 120 60

# Resize by the bottom-right corner, and never below 450 x 300.
drag 498 398 578 448
settle
geometry
check "resized by the corner: 580 x 450 (got $WIDTH x $HEIGHT)" test "$WIDTH" -eq 580 -a "$HEIGHT" -eq 450
shot 03-resized
drag $((WIDTH - 2)) $((HEIGHT - 2)) 100 100
settle
geometry
check "never below mininfo 450 x 300 (got $WIDTH x $HEIGHT)" test "$WIDTH" -eq 450 -a "$HEIGHT" -eq 300

# Hover and press images: the close button and the search button.
xdotool mousemove $(at 100 200)
settle
shot 04-normal
xdotool mousemove $(at $((WIDTH - 5 - 20)) 10)
settle
shot 05-hover-close
check "the close button shows its hot cell" test "$(pixel 04-normal $((WIDTH - 25)) 12)" != "$(pixel 05-hover-close $((WIDTH - 25)) 12)"
xdotool mousemove $(at $((WIDTH - 5 - 14)) 38) mousedown 1
settle
shot 06-press-search
xdotool mousemove $(at 100 200) mouseup 1
settle
check "the search button shows its pushed cell" test "$(pixel 04-normal $((WIDTH - 5 - 20)) 36)" != "$(pixel 06-press-search $((WIDTH - 5 - 20)) 36)"

# The help tab: the browser module loads and shows the page; then back to the result page.
xdotool mousemove $(at 180 67) click 1
check "the help page loaded" traced "loadfinished oneclick_browser"
shot 07-help-tab
xdotool mousemove $(at 60 67) click 1
settle 0.6
shot 08-result-tab
check "the result page is back" test "$(pixel 04-normal 200 150)" = "$(pixel 08-result-tab 200 150)"

# A double click on the caption band maximises, another restores.
geometry
normal="$X,$Y,$WIDTH,$HEIGHT"
xdotool mousemove $(at 200 10) click --repeat 2 --delay 80 1
settle 0.8
geometry
check "a double click maximises to the work area" test "$WIDTH" -eq 1280 -a "$HEIGHT" -eq 800
shot 09-maximised
xdotool mousemove $(at 200 10) click --repeat 2 --delay 80 1
settle 0.8
geometry
check "another restores" test "$X,$Y,$WIDTH,$HEIGHT" = "$normal"

# The close button ends the program with 0.
xdotool mousemove $(at $((WIDTH - 5 - 20)) 10) click 1
status=0
wait "$demo_pid" || status=$?
check "the close button ends the program with exit code 0" test "$status" -eq 0

echo "screenshots in $shots"
passed

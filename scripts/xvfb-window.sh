#!/usr/bin/env bash
# Runs the window program tavrin on a virtual X display with the openbox window manager and
# drives it with xdotool as a person would: type a birth line (Chinese through the keyboard),
# search, read the chart, select and copy it, switch to the help tab and back, to the sheet
# tab (copy the sheet, click a luck step) and back, maximise,
# restore, minimise and bring it back, close it with the close button; then a second run
# with options, ended by the desktop's close (Alt+F4). Each step is checked; the screenshots
# are saved to look at.
# Usage: scripts/xvfb-window.sh [output-dir]   (default build/xvfb-window)
#   DOCS=1 also copies the screenshot with the chart to docs/tavrin-window.png.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
build=${BUILD:-build}
shots=${1:-$build/xvfb-window}

bash scripts/setup-deps.sh xvfb xdotool openbox x11-utils xclip imagemagick >&2
configure "$build" -DTAVRIN_BUILD_QT=ON
build "$build" tavrin tavrin-cli
tavrin=$(target_file "$build" tavrin)
cli=$(target_file "$build" tavrin-cli)
mkdir -p "$shots"
rm -f "$shots"/*.png

start_display
start_window_manager

click() { xdotool mousemove $(at "$1" "$2") click 1; settle; }
wm_state() { xprop -id "$window" WM_STATE | sed -n 's/.*window state: //p'; }
# The controls of the skin, from the window's right edge where the title bar puts them.
close_x() { echo $((WIDTH - 26)); }
min_x() { echo $((WIDTH - 59)); }
max_x() { echo $((WIDTH - 86)); }

now="2026-12-17 12:00:00"
line="张三 男 1992年12月3日19点"
"$tavrin" --now "$now" 2>"$shots/tavrin.log" &
program=$!
on_exit "kill $program 2>/dev/null"
window=$(xdotool search --sync --onlyvisible --name "八字排盘-青禾" | head -1)
settle 0.6
geometry
check "the window opens at 500 x 400" test "$WIDTH" -eq 500 -a "$HEIGHT" -eq 400
check "centred on the screen" test "$X" -eq 390 -a "$Y" -eq 200
shot 01-start

# Type a line: the press selects the whole text, typing replaces it. xdotool types each
# Chinese character on a spare key code, slowly enough for the window to follow.
click 200 40
xdotool key ctrl+a
xdotool type --delay 120 "$line"
settle
xdotool key Return
settle
shot 02-typed
check "Enter does not search (the result box stays empty)" \
  test "$(mean 02-typed 10 90 300 200)" = "$(mean 01-start 10 90 300 200)"
click 481 38
shot 03-chart
check "the search painted the chart" darker "$(mean 03-chart 10 90 300 200)" "$(mean 01-start 10 90 300 200)"

# Select the chart and copy it: the clipboard holds the report tavrin-cli gives for the line.
click 250 300
xdotool key ctrl+a ctrl+c
settle
xclip -o -selection clipboard >"$shots/copied.txt" 2>/dev/null || true
"$cli" --now "$now" "$line" >"$shots/expected.txt"
check "the copied chart is the report, byte for byte" cmp -s "$shots/copied.txt" "$shots/expected.txt"
shot 03-selected

# The help tab shows the program's own page; back on the result tab the chart is still there.
click 185 67
settle 2
shot 04-help
check "the help page shows (ink where the result page was empty)" \
  darker "$(mean 04-help 10 90 480 270)" "$(mean 01-start 10 90 480 270)"
click 65 67
settle
shot 05-back
check "back on the result tab, the same chart, still selected" \
  test "$(mean 05-back 10 90 300 200)" = "$(mean 03-selected 10 90 300 200)"

# The sheet tab: the sheet of the search, selectable; copied, it is what tavrin-cli --sheet
# prints after the report. A click on the first step of the luck strip shows its years.
click 305 67
settle 0.8
shot 05-sheet
check "the sheet tab shows the sheet (ink where the result page was empty)" \
  darker "$(mean 05-sheet 10 90 480 250)" "$(mean 01-start 10 90 480 250)"
click 250 200
xdotool key ctrl+a ctrl+c
settle
xclip -o -selection clipboard >"$shots/copied-sheet.txt" 2>/dev/null || true
"$cli" --now "$now" --sheet "$line" | sed -n '/^命盘详表$/,$p' >"$shots/expected-sheet.txt"
check "the copied sheet is tavrin-cli's --sheet, byte for byte" cmp -s "$shots/copied-sheet.txt" "$shots/expected-sheet.txt"
click 65 67
click 305 67
settle 0.6
shot 05-sheet-selected
click 38 356
settle 0.6
shot 05-sheet-first-step
check "a click on the first luck step changes the sheet" \
  test "$(mean 05-sheet-first-step 10 90 480 250)" != "$(mean 05-sheet-selected 10 90 480 250)"
click 220 356  # the current step again: the sheet as it first showed
settle 0.6
shot 05-sheet-current
check "a click on the current step shows its years again" \
  test "$(mean 05-sheet-current 10 90 480 250)" = "$(mean 05-sheet 10 90 480 250)"
click 65 67
settle

# Maximise, restore and minimise by the title bar's buttons.
geometry
normal="$X,$Y,$WIDTH,$HEIGHT"
click "$(max_x)" 10
settle 0.6
geometry
check "maximised to the work area" test "$WIDTH" -eq 1280 -a "$HEIGHT" -eq 800
shot 06-maximised
click 305 67
settle 0.6
shot 06-maximised-sheet
click 65 67
settle
click $((WIDTH - 85)) 10
settle 0.6
geometry
check "restored to where it was ($normal, got $X,$Y,$WIDTH,$HEIGHT)" test "$X,$Y,$WIDTH,$HEIGHT" = "$normal"
shot 07-restored
click "$(min_x)" 10
settle 0.6
check "minimised (got $(wm_state))" test "$(wm_state)" = "Iconic"
xdotool windowactivate "$window" 2>/dev/null || xdotool windowmap "$window"
settle 0.6
check "back from the task bar (got $(wm_state))" test "$(wm_state)" = "Normal"
shot 08-back-from-minimised

# The close button ends the program with 0.
geometry
click "$(close_x)" 10
status=0
wait "$program" || status=$?
check "the close button ends the program with exit code 0" test "$status" -eq 0

# A second run with options: the birthplace's true solar time line; Alt+F4 ends it with 0.
"$tavrin" --now "$now" --place 四川成都 2>>"$shots/tavrin.log" &
program=$!
on_exit "kill $program 2>/dev/null"
window=$(xdotool search --sync --onlyvisible --name "八字排盘-青禾" | head -1)
settle 0.6
geometry
click 481 38
click 250 300
xdotool key ctrl+a ctrl+c
settle
check "--place: the copied chart has the true solar time line" \
  grep -q "真太阳时：1992年12月3日18时06分（四川成都，东经104.12°）" <(xclip -o -selection clipboard 2>/dev/null)
shot 09-place
xdotool key alt+F4  # openbox's close of the focused window
status=0
wait "$program" || status=$?
check "the desktop's close ends the program with exit code 0" test "$status" -eq 0

if [ "${DOCS:-}" = 1 ]; then
  cp "$shots/03-chart.png" docs/tavrin-window.png
  # The sheet whole: the left part of the maximised window.
  convert "$shots/06-maximised-sheet.png" -crop 640x760+0+0 +repage docs/tavrin-sheet.png
fi
echo "screenshots in $shots"
passed

#!/usr/bin/env bash
# Runs tavrin.exe under Wine on a virtual X display with the openbox window manager and drives
# it with xdotool as a person would: type a birth line into the input box and search with
# Enter, move over the controls with Tab, zoom the chart with Ctrl+plus, read the chart through
# the copy button and the clipboard and through the text file the save dialog writes, save it
# as a picture, switch the tabs, move the window by its caption, resize it by its sizebox,
# maximise (also by a double click), restore, minimise and bring it back, close it; the
# settings it keeps under %APPDATA%\tavrin; a second start closed by the desktop; a bad
# option's message box; the window at twice the pixel density. Each step is checked (the
# chart against the Linux tavrin-cli); the screenshots are saved to look at. Then the first
# frame, printed: measure_window.exe under Wine against the Linux window's measure_window on
# the same display, RUNS times each (default 5), medians of the start to the first frame, and
# under Wine also of the start to the program's entry (Wine's own start). Every wait has a time
# limit; one that runs out leaves a screenshot of the whole screen, timeout-WHAT.png.
# Usage: scripts/wine-window.sh [output-dir]   (default build-windows/wine-window)
#   DOCS=1 also copies the chart's screenshot to docs/tavrin-window-windows.png.
#   LINUX_BUILD=dir: the Linux build folder for tavrin-cli and measure_window (default build).
set -euo pipefail
. "$(dirname "$0")/lib.sh"
shots=${1:-build-windows/wine-window}
runs=${RUNS:-5}
linux_build=${LINUX_BUILD:-build}

bash scripts/setup-deps.sh xvfb xdotool openbox x11-utils xclip imagemagick >&2
scripts/windows-deps.sh
cmake --preset windows >&2
cmake --build --preset windows >&2
tavrin=build-windows/app/window/tavrin.exe
measure_exe=build-windows/bench/windows/measure_window.exe
configure "$linux_build" -DTAVRIN_BUILD_QT=ON -DTAVRIN_BUILD_BENCHMARKS=ON
build "$linux_build" tavrin-cli measure_window
cli=$(target_file "$linux_build" tavrin-cli)
measure_linux=$(target_file "$linux_build" measure_window)
mkdir -p "$shots"
rm -f "$shots"/*.png "$shots"/*.txt "$shots"/*.log

# One Wine server for the whole run, in a prefix of the build's own (made before anything is
# timed): a program started while the last one's server is going away can fail to start.
export WINEPREFIX=$PWD/build-windows/wine
mkdir -p "$WINEPREFIX"
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
start_display
start_window_manager
# A server already serving the prefix (a run by hand, one an interrupted script left) is ended
# first: its desktop belongs to the display it was started on, or to none, and a window opened
# through it takes that desktop's size and work area instead of this screen's.
"$wineserver" -k 2>/dev/null || true
timeout 30 "$wineserver" -w 2>/dev/null || true
"$wineserver" -p
on_exit "'$wineserver' -k"
timeout 60 scripts/wine-run.sh "$tavrin" --version >/dev/null
# The system's own dialogs (the message box, the save dialog) draw in Tahoma, which has no
# Chinese: linked to WenQuanYi Micro Hei, as a Chinese Windows links its UI face to its
# Chinese one.
timeout 60 scripts/wine-run.sh reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
  /v Tahoma /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f >/dev/null 2>&1 || true
# The program's folder of settings and history, emptied: a first start.
appdata=$WINEPREFIX/drive_c/users/$(whoami)/AppData/Roaming
rm -rf "$appdata/tavrin"

click() { xdotool mousemove $(at "$1" "$2") click 1; settle; }
wm_state() { xprop -id "$window" WM_STATE | sed -n 's/.*window state: //p'; }
# The skin's controls, from the window's right edge where the title bar and the strip put them.
close_x() { echo $((WIDTH - 26)); }
min_x() { echo $((WIDTH - 59)); }
max_x() { echo $((WIDTH - 86)); }
text_x() { echo $((WIDTH - 154)); }
copy_x() { echo $((WIDTH - 211)); }
strip_y() { echo $((HEIGHT - 14)); }
copied() { xclip -o -selection clipboard 2>/dev/null; }
# Every wait has a time limit. One that runs out saves the whole screen as timeout-WHAT.png
# (and says so), so that a step that never came shows what the screen showed instead.
timed_out() {  # WHAT SECONDS
  import -window root "$shots/timeout-$1.png" 2>/dev/null || true
  echo "wine-window.sh: $1: nothing after $2 s; the screen is in $shots/timeout-$1.png" >&2
}
# Waits (up to 30 s) for a visible window of that title other than the program's.
dialog() {
  local found
  found=$(timeout 30 xdotool search --sync --onlyvisible --name "$1" | grep -v "^$window\$" | head -1 || true)
  [ -n "$found" ] || timed_out "dialog-$1" 30
  echo "$found"
}
# Waits (up to 60 s) for the program's window: sets window; the run cannot go on without it.
find_window() {
  window=$(timeout 60 xdotool search --sync --onlyvisible --name "八字排盘-青禾" | head -1 || true)
  if [ -z "$window" ]; then
    timed_out "window-$1" 60
    echo "FAIL  the window opens ($1)"
    exit 1
  fi
}
# Waits (up to SECONDS, default 30) for the program to end and gives its exit status; one still
# running then is ended and gives 124.
wait_program() {  # WHAT [SECONDS]
  local limit=${2:-30} status=0
  for _ in $(seq $((limit * 10))); do
    if ! kill -0 "$program" 2>/dev/null; then
      wait "$program" || status=$?
      return "$status"
    fi
    sleep 0.1
  done
  timed_out "end-$1" "$limit"
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  return 124
}
# The window program under Wine, in the background: start_tavrin WHAT ARG...; sets program.
start_tavrin() {
  local what=$1
  shift
  scripts/wine-run.sh "$tavrin" "$@" 2>>"$shots/tavrin.log" &
  program=$!
  on_exit "kill $program 2>/dev/null"
  find_window "$what"
  settle 1
}

now="2026-12-17 12:00:00"
line="李四 女 1990年5月1日8点"
start_tavrin first-start --now "$now"
geometry
check "the window opens at 500 x 400" test "$WIDTH" -eq 500 -a "$HEIGHT" -eq 400
check "centred on the screen" test "$X" -eq 390 -a "$Y" -eq 200
check "no frame of the window manager's around it (the skin's caption at the top)" \
  test "$(xwininfo -id "$window" | awk '/Relative upper-left Y/ { print $4 }')" -le 1
check "the window shows the program's icon (the desktop gets its 32 x 32 image)" \
  grep -q "Icon (32 x 32)" <(xprop -id "$window" _NET_WM_ICON 2>/dev/null)
shot 01-start
# The window region's round corners cut the corner pixel alone; the screen shows through.
check "the round corners cut the corner pixels: the screen shows there, not the frame" \
  test "$(pixel 01-start 0 0)" != "$(pixel 01-start 1 0)" -a "$(pixel 01-start 499 399)" != "$(pixel 01-start 498 399)"
check "and nothing more: the pixels beside them are the frame's" \
  test "$(pixel 01-start 1 0)" = "$(pixel 01-start 0 1)" -a "$(pixel 01-start 498 399)" = "$(pixel 01-start 499 398)"

# The input box has the keyboard from the start, its text selected: typing replaces it
# (through the native EDIT control), Enter searches. Wine drops the first key of a run when
# xdotool has just remapped a spare key code for it (a Chinese character): a Shift press first,
# which leaves the selection as it is.
xdotool key shift
xdotool type --delay 120 "$line"
settle
shot 02-typed
xdotool key Return
settle 1.5
shot 03-chart
check "Enter searched: the chart is painted" darker "$(mean 03-chart 10 90 300 200)" "$(mean 01-start 10 90 300 200)"
click "$(copy_x)" "$(strip_y)"
copied >"$shots/copied.txt" || true
"$cli" --now "$now" "$line" >"$shots/expected.txt"
check "the copy button copies the report tavrin-cli prints, byte for byte" cmp -s "$shots/copied.txt" "$shots/expected.txt"
xdotool mousemove $(at 250 200)
settle
shot 03-copied
check "the copy button says it copied (已复制)" \
  test "$(mean 03-copied $(($(copy_x) - 20)) $(($(strip_y) - 8)) 40 16)" != "$(mean 03-chart $(($(copy_x) - 20)) $(($(strip_y) - 8)) 40 16)"
# Escape closes nothing: the window stays.
xdotool key Escape
settle
check "Escape leaves the window open" kill -0 "$program"

# From the input box Tab walks the search button and the tabs: the focused tab shows its mark.
click 200 40
xdotool key Tab Tab Tab
settle
shot 03-tab-focus
check "Tab reached the help tab: its focus mark shows" \
  darker "$(mean 03-tab-focus 128 60 1 16)" "$(mean 03-chart 128 60 1 16)"
# Ctrl+plus twice over the chart enlarges its text (kept in the settings, checked at the close).
click 250 300
xdotool key ctrl+plus ctrl+plus
settle
shot 03-zoomed
check "Ctrl+plus enlarged the chart's text (it reaches lower)" \
  darker "$(mean 03-zoomed 10 265 300 40)" "$(mean 03-chart 10 265 300 40)"

# Save as text through the system's dialog: the file is the report, UTF-8 with LF.
click "$(text_x)" "$(strip_y)"
check "the save dialog opens" test -n "$(dialog "保存为文本" || true)"
settle 1
shot 04-save-dialog
import -window root "$shots/04-save-dialog-screen.png"
saved=$(cd "$shots" && pwd)/chart.txt
rm -f "$saved"
xdotool key ctrl+a
xdotool type --delay 20 "Z:${saved//\//\\}"
xdotool key Return
settle 1.5
check "saved as text: the report, byte for byte" cmp -s "$saved" "$shots/expected.txt"

# Save as a picture: a PNG of the chart's text, drawn through GDI+.
click $((WIDTH - 88)) "$(strip_y)"
check "the picture's save dialog opens" test -n "$(dialog "保存为图片" || true)"
settle 1
picture=$(cd "$shots" && pwd)/chart.png
rm -f "$picture"
xdotool key ctrl+a
xdotool type --delay 20 "Z:${picture//\//\\}"
xdotool key Return
settle 1.5
check "saved as a PNG picture ($(identify -format '%m %wx%h' "$picture" 2>/dev/null))" \
  test "$(identify -format %m "$picture" 2>/dev/null)" = PNG
check "with the chart's ink on white" darker "$(convert "$picture" -colorspace gray -format '%[fx:mean]' info:)" 1

# The tabs: help, sheet and settings each show their page, then back to the chart.
click 185 67
settle 1
shot 05-help
check "the help tab shows its page" test "$(mean 05-help 10 90 480 270)" != "$(mean 03-chart 10 90 480 270)"
click 305 67
settle 1
shot 06-sheet
check "the sheet tab shows the sheet" darker "$(mean 06-sheet 10 90 480 250)" "$(mean 01-start 10 90 480 250)"
click 405 67
settle
shot 07-settings
check "the settings tab shows its page" test "$(mean 07-settings 100 100 300 150)" != "$(mean 03-chart 100 100 300 150)"
click 65 67
settle
shot 08-chart-again
check "back on the chart" test "$(mean 08-chart-again 10 90 480 250)" = "$(mean 03-zoomed 10 90 480 250)"

# Dragged by the caption band (the system's move), resized by the bottom-right sizebox corner
# (never below the skin's least size), a double click on the caption maximises and restores.
drag() {  # FROM_X FROM_Y DX DY: a press, a motion in two steps, a release
  xdotool mousemove $(at "$1" "$2") mousedown 1
  sleep 0.2
  xdotool mousemove $(at $(($1 + $3 / 4)) $(($2 + $4 / 4)))
  sleep 0.2
  xdotool mousemove $(at $(($1 + $3)) $(($2 + $4)))
  sleep 0.3
  xdotool mouseup 1
  settle 0.8
}
geometry
before="$X,$Y"
drag 200 12 -60 -40
geometry
check "dragged by the caption band ($before to $X,$Y)" test "$X" -lt "${before%,*}" -a "$Y" -lt "${before#*,}"
drag $((WIDTH - 2)) $((HEIGHT - 2)) 60 40
geometry
check "resized by the sizebox corner to 560 x 440 (got ${WIDTH}x$HEIGHT)" test "$WIDTH" -eq 560 -a "$HEIGHT" -eq 440
drag $((WIDTH - 2)) $((HEIGHT - 2)) -300 -300
geometry
check "never below the least size 450 x 300 (got ${WIDTH}x$HEIGHT)" test "$WIDTH" -eq 450 -a "$HEIGHT" -eq 300
shot 09-least-size
drag $((WIDTH - 2)) $((HEIGHT - 2)) 50 100
xdotool mousemove $(at 200 12) click --repeat 2 --delay 80 1
settle 1
geometry
check "a double click on the caption maximises (got ${WIDTH}x$HEIGHT)" test "$WIDTH" -eq 1280 -a "$HEIGHT" -eq 800
xdotool mousemove $(at 200 12) click --repeat 2 --delay 80 1
settle 1
geometry
check "and another restores (got ${WIDTH}x$HEIGHT)" test "$WIDTH" -eq 500 -a "$HEIGHT" -eq 400

# Maximise, restore and minimise by the title bar's buttons.
geometry
normal="$X,$Y,$WIDTH,$HEIGHT"
click "$(max_x)" 10
settle 1
geometry
check "maximised to the work area (got ${WIDTH}x$HEIGHT)" test "$WIDTH" -eq 1280 -a "$HEIGHT" -eq 800
shot 09-maximised
# The skin's background keeps its left corner 13 pixels wide and stretches its middle: the
# column where they meet is the middle's, not the black of an unpainted column.
check "maximised: the corner meets the stretched middle without a dark column" \
  test "$(pixel 09-maximised 13 20)" = "$(pixel 09-maximised 14 20)"
click $((WIDTH - 85)) 10
settle 1
geometry
check "restored to where it was ($normal, got $X,$Y,$WIDTH,$HEIGHT)" test "$X,$Y,$WIDTH,$HEIGHT" = "$normal"
shot 10-restored
click "$(min_x)" 10
settle 1
check "minimised (got $(wm_state))" test "$(wm_state)" = "Iconic"
xdotool windowactivate "$window" 2>/dev/null || xdotool windowmap "$window"
settle 1
check "back from the task bar (got $(wm_state))" test "$(wm_state)" = "Normal"
shot 11-back-from-minimised

# The close button ends the program with 0; the settings are kept under %APPDATA%\tavrin.
geometry
click "$(close_x)" 10
status=0
wait_program close-button || status=$?
check "the close button ends the program with exit code 0" test "$status" -eq 0
cp "$appdata/tavrin/settings.ini" "$appdata/tavrin/history.txt" "$shots/" 2>/dev/null || true
check "the settings are kept in %APPDATA%\\tavrin\\settings.ini" grep -qx "last = $line" "$appdata/tavrin/settings.ini"
check "with the chart's text size" grep -q "^textsize = 15" "$appdata/tavrin/settings.ini"
check "and the history in %APPDATA%\\tavrin\\history.txt" grep -qx "$line" "$appdata/tavrin/history.txt"

# Started again: the desktop's close (Alt+F4, openbox's) ends it with 0 as well.
start_tavrin second-start --now "$now"
shot 12-second-start
xdotool key alt+F4
status=0
wait_program desktop-close || status=$?
check "the desktop's close ends the program with exit code 0" test "$status" -eq 0

# A program that does not end: the wait gives up at its limit, with the screen saved.
start_tavrin left-open --now "$now"
status=0
wait_program left-open 3 2>/dev/null || status=$?
check "a wait for an end that never comes gives up at its limit, the screen saved" \
  test "$status" -eq 124 -a -s "$shots/timeout-end-left-open.png"

# A bad option: standard error says it, a message box too (standard error is a file), exit 2.
scripts/wine-run.sh "$tavrin" --bogus 2>"$shots/bad-option.log" &
program=$!
find_window bad-option
settle 1
import -window root "$shots/13-bad-option.png"
xdotool key Return
status=0
wait_program bad-option || status=$?
check "a bad option shows a message box and ends with 2" test "$status" -eq 2
check "and says it on standard error" grep -q 'unknown option "--bogus"' "$shots/bad-option.log"
check "--help reaches a redirected standard output" grep -q -- "--now" <(timeout 60 scripts/wine-run.sh "$tavrin" --help)

check "nothing on standard error in the window's runs" test ! -s "$shots/tavrin.log"

# At 192 dots an inch (a screen of twice the density) the window keeps its size in logical
# pixels: twice the device pixels, drawn with the skin's @2x images and text at that density.
dpi() {  # DOTS: the prefix's pixel density, taken by a new Wine server
  timeout 60 scripts/wine-run.sh reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  "$wineserver" -k 2>/dev/null || true
  timeout 30 "$wineserver" -w 2>/dev/null || true
  "$wineserver" -p 2>/dev/null || true
}
dpi 192
on_exit "dpi 96"
rm -rf "$appdata/tavrin"
start_tavrin high-density --now "$now"
geometry
check "at 192 dots an inch the window covers 1000 x 800 device pixels (got ${WIDTH}x$HEIGHT)" \
  test "$WIDTH" -eq 1000 -a "$HEIGHT" -eq 800
xdotool key Return
settle 1.5
shot 14-high-density
check "at 192 dots an inch the corner meets the stretched middle without a dark column" \
  test "$(pixel 14-high-density 26 40)" = "$(pixel 14-high-density 27 40)"
click $((WIDTH - 52)) 20  # the close button, at twice its place
status=0
wait_program close-at-192-dpi || status=$?
check "and its close button, at twice its place, ends it with 0" test "$status" -eq 0
dpi 96

# The first frame under Wine against the Linux window's, on this display, each from no settings.
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
measured() {  # NAME PROGRAM...: the median of NAME over the runs
  local name=$1
  shift
  awk -v name="$name" '$1 == name { print $2 }' "$shots/measured-$(basename "$1").txt" | median
}
measure() {  # PROGRAM...: each run's lines to measured-PROGRAM.txt
  local out
  out=$shots/measured-$(basename "$1").txt
  : >"$out"
  for _ in $(seq "$runs"); do
    rm -rf "$appdata/tavrin" "$XDG_CONFIG_HOME/tavrin" "$XDG_DATA_HOME/tavrin"
    timeout 120 "$@" "$(date +%s%N)" 2>/dev/null >>"$out" || timed_out "measure-$(basename "$1")" 120
  done
}
scratch_dir session
export XDG_CONFIG_HOME=$session/config XDG_DATA_HOME=$session/data XDG_RUNTIME_DIR=$session/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
measure "$measure_linux"
measure scripts/wine-run.sh "$measure_exe"
linux_ms=$(measured first_frame_ms "$measure_linux")
wine_ms=$(measured first_frame_ms scripts/wine-run.sh)
entry_ms=$(measured entry_ms scripts/wine-run.sh)
echo "first frame, median of $runs runs: the Linux window ${linux_ms} ms; tavrin.exe under Wine ${wine_ms} ms," \
  "of which Wine's start to the program's entry ${entry_ms} ms"
awk -v w="$wine_ms" -v l="$linux_ms" -v e="$entry_ms" \
  'BEGIN { printf "  under Wine / Linux: %.2f x; from the entry on: %.2f x\n", w / l, (w - e) / l }'

if [ "${DOCS:-}" = 1 ]; then
  cp "$shots/03-chart.png" docs/tavrin-window-windows.png
fi
echo "screenshots in $shots"
passed

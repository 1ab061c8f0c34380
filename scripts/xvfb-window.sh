#!/usr/bin/env bash
# Runs the window program tavrin on a virtual X display with the openbox window manager and
# drives it with xdotool as a person would: type a birth line straight away (the input box has
# the keyboard) and search with Enter, copy the chart with the copy button, set the birthplace,
# the terms and the 子时 school on the settings page, move over the controls with Tab, zoom the
# chart, read the help, save the chart as text and as a picture and print it to a PDF file
# through the dialogs, maximise, restore, minimise and bring it back, close it; start it again
# and find the last line and the history; a run with options ended by the desktop's close; a
# bad option (its message box) and a display that cannot be reached. Each step is checked; the
# screenshots are saved to look at. The sheet tab: its copy is tavrin-cli --sheet's, a luck
# step shows its years, its picture is saved as PNG and SVG and printed.
# Usage: scripts/xvfb-window.sh [output-dir]   (default build/xvfb-window)
#   DOCS=1 also copies the screenshots to docs/ (tavrin-window.png, tavrin-settings.png,
#   tavrin-help.png, tavrin-sheet.png).
set -euo pipefail
. "$(dirname "$0")/lib.sh"
build=${BUILD:-build}
# Absolute: the save dialogs are typed these paths, and they read a relative one from their own
# folder (the home folder), not from ours.
shots=$(realpath -m "${1:-$build/xvfb-window}")

bash scripts/setup-deps.sh xvfb xdotool openbox x11-utils xclip imagemagick poppler-utils >&2
configure "$build" -DTAVRIN_BUILD_QT=ON
build "$build" tavrin tavrin-cli
tavrin=$(target_file "$build" tavrin)
cli=$(target_file "$build" tavrin-cli)
mkdir -p "$shots"
rm -f "$shots"/*.png "$shots"/*.svg "$shots"/*.txt "$shots"/*.pdf "$shots"/*.log

start_display
start_window_manager
# A desktop session of its own: settings, history and runtime folder, removed at exit.
scratch_dir session
export XDG_CONFIG_HOME=$session/config XDG_DATA_HOME=$session/data XDG_RUNTIME_DIR=$session/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

click() { xdotool mousemove $(at "$1" "$2") click 1; settle; }
wm_state() { xprop -id "$window" WM_STATE | sed -n 's/.*window state: //p'; }
# The controls of the skin, from the window's right edge where the title bar puts them.
close_x() { echo $((WIDTH - 26)); }
min_x() { echo $((WIDTH - 59)); }
max_x() { echo $((WIDTH - 86)); }
# The strip's buttons, from the right edge, and the tabs (window points at 500 x 400).
print_x() { echo $((WIDTH - 29)); }
picture_x() { echo $((WIDTH - 88)); }
text_x() { echo $((WIDTH - 154)); }
copy_x() { echo $((WIDTH - 211)); }
strip_y() { echo $((HEIGHT - 14)); }
copied() { xclip -o -selection clipboard 2>/dev/null; }
# The window's own top-level windows, the dialogs among them.
# The first visible window named $1 other than the program's own, waited for up to 15 s: the
# dialog shares the window's title, so a search that finds the window alone has to try again.
dialog() {
  local found tries
  for ((tries = 0; tries < 150; ++tries)); do
    found=$(xdotool search --onlyvisible --name "$1" | grep -v "^$window\$" | head -1 || true)
    if [ -n "$found" ]; then echo "$found"; return 0; fi
    sleep 0.1
  done
  echo "no window named $1 beside the program's" >&2
  return 1
}
peak_kb() { awk '$1 == "VmHWM:" { print $2 }' "/proc/$program/status"; }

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

# The input box has the keyboard, its example selected: typing replaces it, Enter searches.
# xdotool types each Chinese character on a spare key code, slowly enough for the window.
xdotool type --delay 120 "$line"
settle
shot 02-typed
xdotool key Return
settle
shot 03-chart
check "Enter searched: the chart is painted" darker "$(mean 03-chart 10 90 300 200)" "$(mean 01-start 10 90 300 200)"
"$cli" --now "$now" "$line" >"$shots/expected.txt"
click "$(copy_x)" "$(strip_y)"
copied >"$shots/copied.txt" || true
check "the copy button copies the report tavrin-cli prints, byte for byte" cmp -s "$shots/copied.txt" "$shots/expected.txt"
xdotool mousemove $(at 250 200)  # straight onto the result box's editor
settle
shot 03-copied
check "the copy button says it copied (已复制)" \
  test "$(mean 03-copied $(($(copy_x) - 20)) $(($(strip_y) - 8)) 40 16)" != "$(mean 03-chart $(($(copy_x) - 20)) $(($(strip_y) - 8)) 40 16)"
check "and is no longer lit once the pointer left it" \
  test "$(pixel 03-copied $(($(copy_x) - 22)) $(strip_y))" = "$(pixel 03-chart $(($(copy_x) - 22)) $(strip_y))"
# Escape on the result page closes nothing; a click on the magnifier hands the keyboard back to
# the input box, so the next line typed goes there; a message wraps at the box's width.
xdotool key Escape
settle
check "Escape leaves the window open" kill -0 "$program"
click 481 38
xdotool type --delay 120 "1990年1月1日8点 朝阳"
xdotool key Return
settle
shot 03-wrapped
check "after the magnifier the next line went into the input box (its message shows)" \
  grep -q "^地名“朝阳”有3处" <(click "$(copy_x)" "$(strip_y)"; copied)
check "the message wraps onto a second line" \
  darker "$(mean 03-wrapped 10 106 300 14)" "$(mean 01-start 10 106 300 14)"
click 200 40
xdotool key ctrl+a
xdotool type --delay 120 "$line"
xdotool key Return
settle

# From the input box Tab walks the search button and the tabs: the focused tab shows its mark.
click 200 40
xdotool key Tab Tab Tab
settle
shot 04-tab-focus
check "Tab reached the help tab: its focus mark shows" \
  darker "$(mean 04-tab-focus 128 60 1 16)" "$(mean 03-chart 128 60 1 16)"

# The settings page: birthplace 四川成都 (its completion list shows), precise terms, split 子时.
click 405 67
shot 05-settings
check "the settings page shows" darker "$(mean 05-settings 100 100 300 150)" "$(mean 03-chart 100 230 300 120)"
click 250 102
xdotool key ctrl+a
xdotool type --delay 150 "四川成都"
settle 0.6
shot 06-settings-place
xdotool key Escape  # closes the drop list, not the window
settle
check "Escape in the drop list closed the list, not the window" kill -0 "$program"
click 231 200  # 精确节气
click 331 230  # 早晚子时
shot 07-settings-chosen
check "the choices are kept" grep -q "terms = precise" "$XDG_CONFIG_HOME/tavrin/settings.ini"
check "and the birthplace" grep -q "place = 四川成都" "$XDG_CONFIG_HOME/tavrin/settings.ini"
# Back to the input box and Enter: the result page comes forward with the true solar time.
click 200 40
xdotool key Return
settle
click "$(copy_x)" "$(strip_y)"
check "a search from the settings page shows the chart with Chengdu's solar time" \
  grep -q "真太阳时：1992年12月3日18时06分（四川成都，东经104.12°）" <(copied)
shot 08-chart-chengdu

# Zoom: Ctrl+plus twice over the chart, remembered in the settings.
click 250 300
xdotool key ctrl+plus ctrl+plus
settle
shot 09-zoomed
check "Ctrl+plus enlarged the chart's text (it reaches lower)" \
  darker "$(mean 09-zoomed 10 295 300 25)" "$(mean 08-chart-chengdu 10 295 300 25)"
check "the text size is kept" grep -q "textsize = 15" "$XDG_CONFIG_HOME/tavrin/settings.ini"

# The help tab: the program's own page in the light view, no helper process.
before=$(peak_kb)
click 185 67
settle 1
shot 10-help
check "the help page shows" darker "$(mean 10-help 10 90 480 270)" "$(mean 01-start 10 90 480 270)"
check "no child process after the help tab" test -z "$(pgrep -P "$program")"
after=$(peak_kb)
check "peak memory after the help tab ($after kB) at most 1.3 x before ($before kB)" \
  test "$after" -le $((before * 13 / 10))
click 65 67

# Save as text and as a picture, print to a PDF file, each through its dialog.
click "$(text_x)" "$(strip_y)"
saver=$(dialog "保存为文本")
settle 0.6
xdotool key ctrl+a
xdotool type --delay 20 "$shots/chart.txt"
xdotool key Return
settle
check "saved as text: the report, UTF-8 with LF" \
  cmp -s "$shots/chart.txt" <("$cli" --now "$now" --place 四川成都 --terms precise --zi-hour split "$line")
click "$(picture_x)" "$(strip_y)"
saver=$(dialog "保存为图片")
settle 0.6
xdotool key ctrl+a
xdotool type --delay 20 "$shots/chart.png"
xdotool key Return
settle
check "saved as a PNG picture" test "$(identify -format %m "$shots/chart.png" 2>/dev/null)" = PNG
click "$(print_x)" "$(strip_y)"
printer=$(dialog "八字排盘-青禾")
settle 0.8
import -window root "$shots/11-print-dialog.png"
eval "$(xdotool getwindowgeometry --shell "$printer" | sed 's/^/P/')"
xdotool mousemove $((PX + 200)) $((PY + 101)) click --repeat 3 1  # the output file
xdotool key ctrl+a
xdotool type --delay 20 "$shots/chart.pdf"
xdotool key Return
settle 1.5
check "printed to a PDF file" test "$(head -c 4 "$shots/chart.pdf" 2>/dev/null)" = "%PDF"
if command -v pdftotext >/dev/null; then
  check "the PDF holds the chart" grep -q "四川成都" <(pdftotext "$shots/chart.pdf" - 2>/dev/null)
fi

# The sheet tab: the picture of the chart; the copy button copies the sheet's text, which is
# what tavrin-cli --sheet prints after the report. A click on the first step of the luck strip
# shows its years.
click 305 67
settle 0.8
shot 05-sheet
check "the sheet tab shows the sheet (ink where the result page was empty)" \
  darker "$(mean 05-sheet 10 90 480 250)" "$(mean 01-start 10 90 480 250)"
click "$(copy_x)" "$(strip_y)"
settle
xclip -o -selection clipboard >"$shots/copied-sheet.txt" 2>/dev/null || true
"$cli" --now "$now" --place 四川成都 --terms precise --zi-hour split --sheet "$line" | sed -n '/^命盘详表$/,$p' >"$shots/expected-sheet.txt"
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
# The sheet page's picture button and print take the picture: PNG or SVG by the name typed,
# and a PDF whose text holds the line at its top and the grid's pillars.
for name in sheet.png sheet.svg; do
  click "$(picture_x)" "$(strip_y)"
  dialog "保存为图片" >/dev/null
  settle 0.6
  xdotool key ctrl+a
  xdotool type --delay 20 "$shots/$name"
  xdotool key Return
  settle
done
check "the sheet page saves its picture as PNG" test "$(identify -format %m "$shots/sheet.png" 2>/dev/null)" = PNG
check "and as SVG" grep -q "<svg" "$shots/sheet.svg"
click "$(print_x)" "$(strip_y)"
printer=$(dialog "八字排盘-青禾")
settle 0.8
eval "$(xdotool getwindowgeometry --shell "$printer" | sed 's/^/P/')"
xdotool mousemove $((PX + 200)) $((PY + 101)) click --repeat 3 1  # the output file
xdotool key ctrl+a
xdotool type --delay 20 "$shots/sheet.pdf"
xdotool key Return
settle 1.5
check "the sheet page prints its picture to a PDF file" test "$(head -c 4 "$shots/sheet.pdf" 2>/dev/null)" = "%PDF"
if command -v pdftotext >/dev/null; then
  check "the printed picture holds the line and the grid" \
    grep -q "年柱" <(pdftotext "$shots/sheet.pdf" - 2>/dev/null)
fi
click 65 67
settle

# Maximise, restore and minimise by the title bar's buttons.
geometry
normal="$X,$Y,$WIDTH,$HEIGHT"
click "$(max_x)" 10
settle 0.6
geometry
check "maximised to the work area" test "$WIDTH" -eq 1280 -a "$HEIGHT" -eq 800
shot 15-maximised
click 305 67
settle 0.6
shot 15-maximised-sheet
click 65 67
settle
click $((WIDTH - 85)) 10
settle 0.6
geometry
check "restored to where it was ($normal, got $X,$Y,$WIDTH,$HEIGHT)" test "$X,$Y,$WIDTH,$HEIGHT" = "$normal"
shot 16-restored
click "$(min_x)" 10
settle 0.6
check "minimised (got $(wm_state))" test "$(wm_state)" = "Iconic"
xdotool windowactivate "$window" 2>/dev/null || xdotool windowmap "$window"
settle 0.6
check "back from the task bar (got $(wm_state))" test "$(wm_state)" = "Normal"
shot 17-back-from-minimised

# The close button ends the program with 0.
geometry
click "$(close_x)" 10
status=0
wait "$program" || status=$?
check "the close button ends the program with exit code 0" test "$status" -eq 0

check "nothing on standard error in the whole run" test ! -s "$shots/tavrin.log"

# Started again: the last line is in the box, the history under Down; the command line's
# --terms formula wins for this run; Alt+F4 ends it with 0.
"$tavrin" --now "$now" --terms formula 2>>"$shots/tavrin.log" &
program=$!
on_exit "kill $program 2>/dev/null"
window=$(xdotool search --sync --onlyvisible --name "八字排盘-青禾" | head -1)
settle 0.6
geometry
xdotool key Down
settle
shot 12-history
xdotool key Escape Return
settle
click "$(copy_x)" "$(strip_y)"
check "after a restart the last line charts again (Chengdu kept)" grep -q "四川成都" <(copied)
# The history's list open: one Enter searches (the chosen entry, or the line retyped when the
# list opened by itself).
click 200 40
xdotool key ctrl+a
xdotool type --delay 120 "x"
xdotool key Down Down Return
settle
click "$(copy_x)" "$(strip_y)"
check "Down, Down, Enter: the newest line searched at once" grep -q "公历：1992年12月3日19时" <(copied)
click 200 40
xdotool key ctrl+a
xdotool type --delay 120 "$line"
settle
shot 12-history-by-itself
xdotool key Return
settle
click "$(copy_x)" "$(strip_y)"
check "the line retyped, its list open by itself: one Enter searched" grep -q "公历：1992年12月3日19时" <(copied)
# Clearing the history asks first, and can be undone.
history_file=$XDG_DATA_HOME/tavrin/history.txt
cp "$history_file" "$shots/history-before.txt"
click 405 67
click 437 260
shot 13-clear-asked
check "the first click on 清除历史 only asks" cmp -s "$history_file" "$shots/history-before.txt"
click 437 260
check "the second clears" test ! -s "$history_file"
click 437 260
check "the third puts the lines back" cmp -s "$history_file" "$shots/history-before.txt"
click 405 67
shot 13-settings-command-line
click 65 67
xdotool key alt+F4  # openbox's close of the focused window
status=0
wait "$program" || status=$?
check "the desktop's close ends the program with exit code 0" test "$status" -eq 0
check "the command line's terms were not saved" grep -q "terms = precise" "$XDG_CONFIG_HOME/tavrin/settings.ini"

# Without XDG_RUNTIME_DIR: still nothing on standard error, and no runtime folder left.
env -u XDG_RUNTIME_DIR TMPDIR="$session" "$tavrin" --now "$now" 2>"$shots/no-runtime.log" &
program=$!
window=$(xdotool search --sync --onlyvisible --name "八字排盘-青禾" | head -1)
settle 0.6
geometry
click "$(close_x)" 10
wait "$program" || true
check "without XDG_RUNTIME_DIR nothing on standard error" test ! -s "$shots/no-runtime.log"
check "and its runtime folder is gone" test -z "$(ls -d "$session"/tavrin-runtime-* 2>/dev/null)"

# A bad option from a launcher (standard error to a file): a message box says it, exit 2.
"$tavrin" --bogus 2>"$shots/bad-option.log" &
program=$!
box=$(xdotool search --sync --onlyvisible --name "八字排盘-青禾" | head -1)
settle 0.6
window=$box
shot 14-bad-option
xdotool key Return
status=0
wait "$program" || status=$?
check "a bad option shows a message box and ends with 2" test "$status" -eq 2
check "and says it on standard error too" grep -q 'unknown option "--bogus"' "$shots/bad-option.log"

# A display nobody serves (no socket, no lock file: other programs run virtual displays too),
# and an empty DISPLAY: one line and exit 2 each, not Qt's abort.
unserved=93
while [ -e "/tmp/.X11-unix/X$unserved" ] || [ -e "/tmp/.X$unserved-lock" ]; do unserved=$((unserved + 1)); done
for display in ":$unserved" ""; do
  status=0
  env -u WAYLAND_DISPLAY DISPLAY="$display" "$tavrin" 2>"$shots/no-display.log" || status=$?
  check "an unreachable display \"$display\": exit 2" test "$status" -eq 2
  check "in one line" test "$(wc -l <"$shots/no-display.log")" -eq 1
done

if [ "${DOCS:-}" = 1 ]; then
  cp "$shots/08-chart-chengdu.png" docs/tavrin-window.png
  cp "$shots/07-settings-chosen.png" docs/tavrin-settings.png
  cp "$shots/10-help.png" docs/tavrin-help.png
  # The sheet whole: the left part of the maximised window.
  convert "$shots/15-maximised-sheet.png" -crop 640x760+0+0 +repage docs/tavrin-sheet.png
fi
echo "screenshots in $shots"
passed

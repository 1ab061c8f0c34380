#!/usr/bin/env bash
# Cross-builds the Windows programs (scripts/windows-deps.sh, then `cmake --preset windows`) and
# holds tavrin-cli.exe, run under Wine, against the Linux tavrin-cli on the same input: every
# output byte and every exit status must agree, for 200,000 generated lines with each output
# option, for lines of awkward bytes, for words on the command line (read from the UTF-16
# command line) and for the help text. Also checks that neither program needs a MinGW DLL and
# that tavrin.exe stays under 8 MB. Then runs the command line's tests of the Linux build
# (build/) against tavrin-cli.exe, and the unit tests built for Windows (`cmake --preset
# windows-tests`, in build-windows-tests) with ctest, each through Wine, and the program on a
# console (a message on standard error, Ctrl+C).
# Usage: scripts/windows-test.sh   (LINUX_CLI=path names the Linux program; default: build/'s,
# built first when missing)
set -euo pipefail
. "$(dirname "$0")/lib.sh"

scripts/windows-deps.sh
scripts/setup-deps.sh --cli xvfb >&2  # the virtual screen of the unit tests
cmake --preset windows >&2
cmake --build --preset windows >&2
exe=build-windows/app/cli/tavrin-cli.exe

settings=()
if [ ! -f build/CMakeCache.txt ]; then settings=(-DTAVRIN_BUILD_QT=OFF); fi
configure build ${settings[@]+"${settings[@]}"}
build build tavrin-cli app_tests
linux=${LINUX_CLI:-$(target_file build tavrin-cli)}

# Only DLLs every Windows has: no C++ runtime, thread or zlib DLL beside the program.
system_dlls='^(kernel32|user32|gdi32|gdiplus|shell32|shlwapi|ole32|oleaut32|comctl32|comdlg32|advapi32|msvcrt|imm32|uxtheme|dwmapi|shcore|msimg32|bcrypt|ws2_32|winmm|version)\.dll$'
for program in "$exe" build-windows/app/window/tavrin.exe; do
  foreign=$(x86_64-w64-mingw32-objdump -p "$program" | awk '/DLL Name:/ {print tolower($3)}' | grep -Ev "$system_dlls" || true)
  check "$(basename "$program") needs no DLL beyond the system's${foreign:+ (needs: $foreign)}" test -z "$foreign"
done
size=$(stat -c %s build-windows/app/window/tavrin.exe)
check "tavrin.exe is under 8 MB ($size bytes)" test "$size" -lt $((8 * 1024 * 1024))

# One Wine server for the whole run: a program started while the last one's server is going
# away can fail to start at all.
export WINEPREFIX=$PWD/build-windows/wine
mkdir -p "$WINEPREFIX"
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
# A server already running for the prefix (an earlier run's, one started by hand) serves this
# run as well: -p then says so and fails.
"$wineserver" -p 2>/dev/null || true
on_exit "'$wineserver' -k; '$wineserver' -w"
# The prefix is made, and Wine's own services started, before anything is timed; the services
# get no descriptor of this script's, which would keep a pipe of ctest's or ninja's open.
scripts/wine-run.sh "$exe" --help </dev/null >/dev/null 2>&1

scratch_dir work
awk -v n=200000 -f scripts/sample-lines.awk > "$work/lines.txt"
# Bytes a reader can trip over: CR LF, a lone CR, empty lines, NUL, malformed UTF-8, a long
# line, and no line end at the very end.
{
  printf '张三 男 1992年12月3日19点\r\n李四 女 农历1990年闰五月初一 8点\r\r\n\n'
  printf '1992年12月3日\x00 19点\n\xff\xfe 1992年\xe5\x8c 12月3日\n'
  head -c 300000 /dev/zero | tr '\0' '9'
  printf '\n王五 男 2000年2月29日23点30分'
} > "$work/awkward.txt"

now="2026-12-17 12:00:00"
# same NOTE INPUT ARG...: both programs on INPUT with the arguments; equal bytes and status.
same() {
  local note=$1 input=$2 linux_status=0 windows_status=0
  shift 2
  "$linux" "$@" < "$input" > "$work/linux.out" 2>/dev/null || linux_status=$?
  scripts/wine-run.sh "$exe" "$@" < "$input" > "$work/windows.out" 2>/dev/null || windows_status=$?
  check "$note: the same bytes" cmp -s "$work/linux.out" "$work/windows.out"
  check "$note: the same exit status ($linux_status)" test "$linux_status" = "$windows_status"
}
place=(--terms precise --place 四川成都 --warnings)
# Four threads: Wine's locks make many more crawl on a busy machine (the output is the same).
jobs=(--jobs 4)
same "200,000 lines, text" "$work/lines.txt" --now "$now" "${jobs[@]}"
same "200,000 lines, --crlf" "$work/lines.txt" --now "$now" "${jobs[@]}" --crlf
same "200,000 lines, --json" "$work/lines.txt" --now "$now" "${jobs[@]}" --json
same "200,000 lines, a place and warnings" "$work/lines.txt" --now "$now" "${jobs[@]}" "${place[@]}"
same "200,000 lines, a place and warnings, --json" "$work/lines.txt" --now "$now" "${jobs[@]}" "${place[@]}" --json
# Births abroad: New York's clock (summer times, skipped and repeated hours) and its solar time.
same "200,000 lines in New York, warnings" "$work/lines.txt" --now "$now" "${jobs[@]}" --place 纽约 --warnings
same "200,000 lines in New York, --json" "$work/lines.txt" --now "$now" "${jobs[@]}" --place 纽约 --warnings --json
same "200,000 lines on one thread" "$work/lines.txt" --now "$now" --jobs 1
same "awkward bytes" "$work/awkward.txt" --now "$now"
same "awkward bytes on one thread, --json" "$work/awkward.txt" --now "$now" --jobs 1 --json
same "words" /dev/null --now "$now" 张三 男 1992年12月3日19点
same "words, --json" /dev/null --now "$now" --json 李四 女 农历1990年闰五月初一 8点
same "words that give a message" /dev/null --now "$now" 不是日期
same "a bad option" /dev/null --jobs 0
same "the help text" /dev/null --help

# The batch on sixteen threads started again and again, four runs side by side, each run once
# into a file and once into a pipe its reader closes: every run must end as the program does,
# never in Wine's crash dump (a worker's thread-local objects once ended after the runtime had
# freed their storage, about one run in thirty, with the dump on standard output and status 0).
# Up to 480 runs, bounded to two minutes on a slow machine (about 30 s here).
head -n 8000 "$work/lines.txt" >"$work/few.txt"
few_status=0
"$linux" --now "$now" <"$work/few.txt" >"$work/few.expected" 2>/dev/null || few_status=$?
crash_lane() {  # LANE DEADLINE: writes each failed run's account to lane-LANE.failed
  local lane=$1 deadline=$2 status out=$work/lane-$1
  : >"$out.failed"
  echo 0 >"$out.runs"
  for run in $(seq 60); do
    [ "$(date +%s)" -lt "$deadline" ] || break
    status=0
    scripts/wine-run.sh "$exe" --now "$now" --jobs 16 <"$work/few.txt" >"$out.out" 2>"$out.err" || status=$?
    if [ "$status" != "$few_status" ] || [ -s "$out.err" ] || ! cmp -s "$out.out" "$work/few.expected"; then
      echo "run $run into a file: status $status, $(head -c 200 "$out.err")" >>"$out.failed"
    fi
    {
      status=0
      scripts/wine-run.sh "$exe" --now "$now" --jobs 16 <"$work/few.txt" 2>"$out.err" || status=$?
      echo "$status" >"$out.status"
    } | head -c 4096 >/dev/null
    status=$(cat "$out.status")
    if [ "$status" != 2 ] || [ "$(grep -c . "$out.err")" != 1 ] ||
       ! grep -q '^tavrin-cli: writing the output failed' "$out.err"; then
      echo "run $run into a closed pipe: status $status, $(head -c 200 "$out.err")" >>"$out.failed"
    fi
    echo $((2 * run)) >"$out.runs"
  done
}
deadline=$(($(date +%s) + 120))
for lane in 1 2 3 4; do crash_lane "$lane" "$deadline" & done
wait
runs=$(cat "$work"/lane-*.runs | awk '{ n += $1 } END { print n + 0 }')
cat "$work"/lane-*.failed >&2
check "the batch on 16 threads, $runs runs: each ends with its status and output, none crashes" \
  test "$runs" -gt 0 -a ! -s "$work/lane-1.failed" -a ! -s "$work/lane-2.failed" -a ! -s "$work/lane-3.failed" -a ! -s "$work/lane-4.failed"

# The command line's tests, which start the program, from the Linux build with the Windows
# program under Wine in its place: the same expected bytes. Left out, as they test POSIX
# behaviour of the Linux program: the stop signals (Wine turns SIGTERM and SIGHUP into an
# ending of its own), the runs under an address-space limit (ulimit -v limits Wine too) and
# under a file size limit (SIGXFSZ ends Wine itself).
linux_only='TavrinCliSignal.*:TavrinCliThreads.*:TavrinCliStress.ALineBeyondMemory*:TavrinCliCsv.ALineBeyondMemory*'
linux_only+=':TavrinCliStress.AFileSizeLimit*:TavrinCliCsv.AHeaderOfAQuarterMillion*'
check "the command line's tests against tavrin-cli.exe" \
  env TAVRIN_CLI="$PWD/$exe" TAVRIN_CLI_EMULATOR="$PWD/scripts/wine-run.sh" \
  "$(target_file build app_tests)" --gtest_brief=1 --gtest_filter="TavrinCli*:ChartJson.Records*:-$linux_only"

# A console: Wine takes a pseudo-terminal for one.
check "tavrin-cli.exe on a console" python3 tests/app/check_console.py scripts/wine-run.sh "$exe"

# The unit tests built for Windows, each test a Wine process that the server above serves, on
# a virtual screen: Wine makes no window without one, and the suite of the native parts needs
# real windows.
cmake --preset windows-tests >&2
cmake --build --preset windows-tests >&2
start_display
# With Wine's own error messages on (a passing run prints none): the only account of a test
# program that fails under Wine before any of it runs.
check "the unit tests under Wine" \
  env WINEDEBUG=fixme-all ctest --preset windows-tests --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}"

passed

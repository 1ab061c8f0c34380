# Shared by the scripts in this folder; sourced, never run: . scripts/lib.sh
# Sourcing it moves to the top of the tree and sets the exit trap that ends what start_display
# and start_window_manager started and removes what scratch_dir made.

cd "$(dirname "${BASH_SOURCE[0]}")/.."
. scripts/utf8-locale.sh

# Commands run at exit, the last registered first.
exit_steps=()
on_exit() { exit_steps=("$1" ${exit_steps[@]+"${exit_steps[@]}"}); }
run_exit_steps() {
  local step
  for step in ${exit_steps[@]+"${exit_steps[@]}"}; do eval "$step" || true; done
}
trap run_exit_steps EXIT

# scratch_dir NAME: sets the variable NAME to a new temporary folder, removed at exit (not
# work=$(...): the exit step would be registered in a subshell).
scratch_dir() {
  local dir
  dir=$(mktemp -d)
  on_exit "rm -rf '$dir'"
  printf -v "$1" '%s' "$dir"
}

# configure DIR [-DNAME=VALUE ...]
# A new build folder DIR is configured with Ninja, RelWithDebInfo unless a setting says
# otherwise, and the given settings. A folder already configured is configured again, with the
# given settings only, when one of them differs from its cache, and is left alone otherwise: a
# script names what it needs, and whatever else the folder was configured with stays.
configure() {
  local dir=$1
  shift
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >&2
    return
  fi
  local setting name
  for setting in "$@"; do
    name=${setting#-D}
    name=${name%%=*}
    name=${name%%:*}
    if [ "$(sed -n "s/^$name:[A-Z]*=//p" "$dir/CMakeCache.txt")" != "${setting#*=}" ]; then
      cmake -S . -B "$dir" "$@" >&2
      return
    fi
  done
}

# build DIR [TARGET ...]: every target when none is named. Ninja runs as many jobs as there
# are processors; CMAKE_BUILD_PARALLEL_LEVEL=n limits them.
build() {
  local dir=$1
  shift
  if [ $# -gt 0 ]; then set -- --target "$@"; fi
  cmake --build "$dir" "$@" >&2
}

# The file an executable target of a configured folder builds: target_file DIR TARGET.
target_file() {
  local file
  file=$(ninja -C "$1" -t query "$2" | awk '$1 == "input:" { getline; print $1; exit }')
  [ -n "$file" ] || { echo "no target $2 in $1" >&2; return 1; }
  echo "$1/$file"
}

# start_display: a virtual X screen of 1280 x 800 on a free display number (Xvfb picks it and
# names it once it accepts clients); exports DISPLAY and clears the settings that would send Qt
# elsewhere. Ended at exit.
start_display() {
  local named
  scratch_dir named
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$named/number" >/dev/null 2>&1 &
  on_exit "kill $! 2>/dev/null"
  for _ in $(seq 100); do
    if [ -s "$named/number" ]; then
      export DISPLAY=":$(cat "$named/number")"
      unset QT_QPA_PLATFORM WAYLAND_DISPLAY
      return 0
    fi
    sleep 0.1
  done
  echo "Xvfb did not start" >&2
  return 1
}

# start_window_manager: openbox on $DISPLAY, ended at exit.
start_window_manager() {
  openbox >/dev/null 2>&1 &
  on_exit "kill $! 2>/dev/null"
  sleep 0.5
}

# check NOTE CONDITION...: prints ok or FAIL and the note; passed tells whether all passed.
failures=0
check() {
  local note=$1
  shift
  if "$@"; then echo "ok    $note"; else echo "FAIL  $note"; failures=$((failures + 1)); fi
}
passed() { [ "$failures" -eq 0 ]; }

# The window helpers below work on the X window $window and the screenshot folder $shots.
settle() { sleep "${1:-0.4}"; }
# Sets X, Y, WIDTH and HEIGHT to the window's place on the screen.
geometry() { eval "$(xdotool getwindowgeometry --shell "$window")"; }
at() { echo $((X + $1)) $((Y + $2)); }  # a window point to a screen point
# shot NAME: the window's area of the screen to $shots/NAME.png.
shot() {
  geometry
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shots/$1.png"
}
# The colour of window point (x, y) in screenshot NAME: pixel NAME X Y.
pixel() { convert "$shots/$1.png" -format "%[pixel:p{$2,$3}]" info:; }
# The mean brightness (0..1) of a rectangle in screenshot NAME: mean NAME X Y W H.
mean() { convert "$shots/$1.png" -crop "$4x$5+$2+$3" +repage -colorspace gray -format "%[fx:mean]" info:; }
# darker A B: brightness A is clearly below B.
darker() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b - 0.02) }'; }

#!/usr/bin/env bash
# Packs the Windows programs of the cross build (`cmake --preset windows`, built first) for
# users: build-windows/tavrin-<version>-windows-x64.zip (the programs and the text files in a
# folder of that name) and build-windows/tavrin-<version>-windows-x64-setup.exe, the NSIS
# installer of packaging/windows/tavrin.nsi. Then checks both: the zip's files and the text
# files' form, the maker's name in the programs' and the installer's version blocks, and under
# Wine, in a prefix of its own, a silent install (the files, the Start-menu links, the
# uninstall key), a chart from the installed tavrin-cli.exe, a second install into another
# folder with the PATH and desktop options (the first install removed), the installer and the
# uninstaller refused while tavrin.exe runs, and a silent uninstall that leaves none of it
# behind and the user's PATH as it was.
# The window program goes in as soon as the build has a target for it, and must then exist.
# Usage: scripts/windows-package.sh
set -euo pipefail
. "$(dirname "$0")/lib.sh"

# version4 0.1: the four numbers a Windows version resource holds (0.1.0.0).
version4() { echo "$1.0.0.0" | cut -d. -f1-4; }

# text_file SOURCE DEST: as Notepad reads it, UTF-8 with a byte order mark and CR LF line
# ends; @VERSION@ becomes the version.
text_file() {
  { printf '\xef\xbb\xbf'; sed -e "s/@VERSION@/$version/g" -e 's/\r$//' -e 's/$/\r/' "$1"; } >"$2"
}

# The notices of the libraries linked into the programs: each one's Debian copyright file.
third_party_notices() {
  echo "Libraries built into tavrin.exe and tavrin-cli.exe, each with its Debian copyright file."
  echo "GCC's runtime (libstdc++, libgcc, libssp) is linked in under the GCC Runtime Library"
  echo "Exception, which asks for no notice."
  local entry package
  for entry in "libzip-dev:libzip (zip archives; built from this Debian source)" \
               "libpugixml-dev:pugixml (XML; built from this Debian source)" \
               "libsqlite3-dev:SQLite (the case library; built from this Debian source)" \
               "libmimalloc-dev:mimalloc (the memory allocator of tavrin-cli.exe; built from this Debian source)" \
               "libz-mingw-w64-dev:zlib (deflate)" \
               "mingw-w64-x86-64-dev:the MinGW-w64 runtime (C runtime start-up, winpthreads)"; do
    package=${entry%%:*}
    printf '\n==== %s: Debian %s ====\n\n' "${entry#*:}" \
      "$(dpkg-query -W -f='${source:Package} ${source:Version}' "$package")"
    cat "/usr/share/doc/$package/copyright"
  done
}

# stage_files: the folder $stage holds exactly what both packages ship, dated by the last
# commit (or SOURCE_DATE_EPOCH).
stage_files() {
  rm -rf "$stage"
  mkdir -p "$stage"
  cp "${programs[@]}" "$stage/"
  text_file packaging/windows/README.txt "$stage/README.txt"
  text_file cmake/package/copyright "$stage/COPYRIGHT.txt"
  third_party_notices >"$stage/third-party"
  text_file "$stage/third-party" "$stage/THIRD-PARTY.txt"
  rm "$stage/third-party"
  local epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}
  touch -d "@$epoch" "$stage" "$stage"/*
}

scripts/windows-deps.sh
scripts/setup-deps.sh --cli xvfb xdotool >&2  # the window program that runs during an install
cmake --preset windows >&2
cmake --build --preset windows >&2
out=build-windows

version=$(sed -n 's/^project(Tavrin VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "windows-package.sh: no version in CMakeLists.txt" >&2; exit 1; }
# The maker's name, as the programs' version blocks carry it.
company=$(sed -n 's/^set(TAVRIN_COMPANY "\(.*\)")$/\1/p' CMakeLists.txt)
[ -n "$company" ] || { echo "windows-package.sh: no TAVRIN_COMPANY in CMakeLists.txt" >&2; exit 1; }

# windows_text FILE: starts with a byte order mark, is UTF-8, every line ends in CR LF.
windows_text() {
  [ "$(head -c 3 "$1" | od -An -tx1 | tr -d ' ')" = efbbbf ] &&
    iconv -f UTF-8 -t UTF-8 "$1" >/dev/null &&
    [ "$(tail -c 1 "$1" | od -An -tx1 | tr -d ' ')" = 0a ] &&
    LC_ALL=C awk '!/\r$/ { bad = 1 } END { exit bad }' "$1"
}

check_zip() {
  local listed expected file
  listed=$(unzip -Z1 "$zip" | sort)
  expected=$(printf "$name/%s\n" "" "${shipped[@]}" | sort)
  check "the zip holds $name/ with ${shipped[*]}" test "$listed" = "$expected"
  scratch_dir unpacked
  unzip -q "$zip" -d "$unpacked"
  for file in "${programs[@]}"; do
    check "the zip's $(basename "$file") is the one built" cmp -s "$file" "$unpacked/$name/$(basename "$file")"
  done
  for file in README.txt COPYRIGHT.txt THIRD-PARTY.txt; do
    check "$file: UTF-8 with a byte order mark and CR LF line ends" windows_text "$unpacked/$name/$file"
  done
  check "README.txt names version $version" grep -q "Tavrin $version " "$unpacked/$name/README.txt"
}

# key_values: the lines of the uninstall key as a .reg file in UTF-8; none when it is missing.
key_values() {
  rm -f "$trial/key.reg"
  scripts/wine-run.sh reg export "$key" "Z:${trial//\//\\}\\key.reg" /y >/dev/null 2>&1 || return 0
  iconv -f UTF-16 -t UTF-8 "$trial/key.reg" | tr -d '\r'
}

# as_invoker PROGRAM: its manifest asks to run with the rights of the user who starts it.
as_invoker() { strings -a "$1" | grep -F 'requestedExecutionLevel level="asInvoker"' >/dev/null; }

# names_program LINK PROGRAM: the shell link's target path (ANSI or UTF-16) ends in PROGRAM.
names_program() { { strings -a "$1"; strings -a -el "$1"; } | grep -i "\\\\$2\$" >/dev/null; }

# version_value FILE NAME: the value of NAME in FILE's version block (UTF-16), or nothing.
version_value() {
  python3 - "$1" "$2" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
key = (sys.argv[2] + "\0").encode("utf-16-le")
at = data.find(key)
if at >= 0:
    at += len(key)
    at += (-at) % 4 if data[at:at + 2] == b"\0\0" else 0  # the value starts on 32 bits
    end = at
    while end + 1 < len(data) and data[end:end + 2] != b"\0\0":
        end += 2
    print(data[at:end].decode("utf-16-le", "replace"))
PY
}

# has_large_icon PROGRAM: PROGRAM's resources hold the 256 x 256 image of the Windows icon.
has_large_icon() {
  python3 - "$1" skin/icon/tavrin-windows.ico <<'PY'
import struct, sys
program = open(sys.argv[1], "rb").read()
ico = open(sys.argv[2], "rb").read()
for i in range(struct.unpack_from("<H", ico, 4)[0]):
    width, height, _, _, _, _, size, offset = struct.unpack_from("<BBBBHHII", ico, 6 + 16 * i)
    if width == 0 and height == 0:  # 256 x 256
        sys.exit(0 if ico[offset:offset + size] in program else 1)
sys.exit(1)
PY
}

# user_path: the user's own PATH (HKCU\Environment), as written there.
user_path() {
  scripts/wine-run.sh reg query 'HKCU\Environment' /v Path 2>/dev/null | tr -d '\r' |
    awk '$1 == "Path" { sub(/^[ \t]*Path[ \t]+REG_[A-Z_]+[ \t]+/, ""); print }'
}

# install_checks DIR NOTE: the files packed, the uninstaller and the uninstall key in DIR.
install_checks() {
  local dir=$1 note=$2 file value windows_dir
  for file in "${shipped[@]}"; do
    check "$note: $file, the file packed" cmp -s "$stage/$file" "$dir/$file"
  done
  check "$note: uninstall.exe" test -f "$dir/uninstall.exe"
  key_values >"$trial/key.txt"
  for value in "DisplayName=青禾八字排盘 Tavrin" "DisplayVersion=$version" "Publisher=$company"; do
    check "$note: uninstall key: $value" grep -Fqx "\"${value%%=*}\"=\"${value#*=}\"" "$trial/key.txt"
  done
  check "$note: uninstall key: no contact address" bash -c "! grep -q '^\"Contact\"' '$trial/key.txt'"
  # A .reg file doubles each backslash and escapes the quotes: "C:\\...\\uninstall.exe".
  windows_dir=$(scripts/wine-run.sh winepath -w "$dir" 2>/dev/null | tr -d '\r')
  check "$note: uninstall key: UninstallString names this folder's uninstall.exe" \
    grep -Fqx "\"UninstallString\"=\"\\\"${windows_dir//\\/\\\\}\\\\uninstall.exe\\\"\"" "$trial/key.txt"
}

check_installer() {
  scratch_dir trial
  export WINEPREFIX=$trial/wine
  mkdir -p "$WINEPREFIX"
  wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
  on_exit "WINEPREFIX='$WINEPREFIX' '$wineserver' -k"
  # A virtual screen before the first Wine program: Wine's desktop, made once for the server,
  # takes the display it finds then, and without one no later window of the server shows.
  if [ -n "$with_window" ]; then start_display; fi
  # Wine grants every program all rights, so the run below cannot show that none are asked for.
  check "the installer asks for no administrator rights (asInvoker)" as_invoker "$setup"
  for file in "$setup" "${programs[@]}"; do
    check "$(basename "$file")'s version block names the maker $company" \
      test "$(version_value "$file" CompanyName)" = "$company"
    check "$(basename "$file") has the 256 x 256 icon" has_large_icon "$file"
  done
  local status=0
  scripts/wine-run.sh "$setup" /S 2>/dev/null || status=$?
  check "the installer ran silently (exit status $status)" test "$status" = 0

  local home dir menu link desktop_link file
  home=
  for file in "$WINEPREFIX"/drive_c/users/*/AppData; do
    case $file in */Public/*) ;; *) home=$file ;; esac
  done
  dir=$home/Local/Programs/Tavrin
  menu="$home/Roaming/Microsoft/Windows/Start Menu/Programs/八字排盘"
  link="$menu/八字排盘.lnk"
  desktop_link="$(dirname "$home")/Desktop/八字排盘.lnk"
  key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavrin'
  install_checks "$dir" "installed in %LOCALAPPDATA%\\Programs\\Tavrin"
  if [ -n "$with_window" ]; then
    check "the Start-menu link 八字排盘 starts tavrin.exe" names_program "$link" tavrin.exe
  fi
  check "the Start menu links the README" names_program "$menu/说明 README.lnk" README.txt
  check "and the uninstaller" names_program "$menu/卸载 Uninstall.lnk" uninstall.exe
  check "no desktop shortcut unless asked for" test ! -e "$desktop_link"
  check "nothing on the user's PATH unless asked for" test -z "$(user_path)"

  # The example line's pillars, as the README shows them.
  printf '张三 男 1992年12月3日19点\n' |
    scripts/wine-run.sh "$dir/tavrin-cli.exe" --now "2026-12-17 12:00:00" >"$trial/chart.txt" 2>&1 || true
  check "the installed tavrin-cli.exe casts a chart" \
    grep -Fqx -e '乾造　壬　辛　癸　壬　　（寅卯空）' "$trial/chart.txt"

  # Installed again into another folder, with the options: the first install goes (its folder,
  # its entry), and the user's PATH keeps what it held.
  scripts/wine-run.sh reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ /d 'C:\keep' /f >/dev/null 2>&1
  local other=$WINEPREFIX/drive_c/Other/Tavrin
  status=0
  scripts/wine-run.sh "$setup" /S /PATH /DESKTOP '/D=C:\Other\Tavrin' 2>/dev/null || status=$?
  check "installed again into C:\\Other\\Tavrin (exit status $status)" test "$status" = 0
  check "the earlier install's folder is gone" test ! -e "$dir"
  install_checks "$other" "installed in C:\\Other\\Tavrin"
  check "/PATH: the folder ends the user's PATH (got $(user_path))" test "$(user_path)" = 'C:\keep;C:\Other\Tavrin'
  if [ -n "$with_window" ]; then
    check "/DESKTOP: a desktop shortcut to tavrin.exe" names_program "$desktop_link" tavrin.exe
    check_running "$other"
  fi

  # The uninstaller runs on from a copy of itself in %TEMP%: the server's end is its end.
  status=0
  scripts/wine-run.sh "$other/uninstall.exe" /S 2>/dev/null || status=$?
  check "the uninstaller ran silently (exit status $status)" test "$status" = 0
  "$wineserver" -w
  check "uninstalled: the install folder is gone" test ! -e "$other"
  check "uninstalled: the Start-menu folder is gone" test ! -e "$menu"
  check "uninstalled: the desktop shortcut is gone" test ! -e "$desktop_link"
  check "uninstalled: the uninstall key is gone" test -z "$(key_values)"
  check "uninstalled: the user's PATH is as it was (got $(user_path))" test "$(user_path)" = 'C:\keep'
}

# check_running DIR: while tavrin.exe from DIR runs (on a virtual screen), neither the installer
# nor the uninstaller (run in place, so that its status is its own) goes on.
check_running() {
  local dir=$1 program status window
  scripts/wine-run.sh "$dir/tavrin.exe" 2>/dev/null &
  program=$!
  on_exit "kill $program 2>/dev/null"
  window=$(timeout 60 xdotool search --sync --onlyvisible --name "八字排盘-青禾" | head -1 || true)
  check "tavrin.exe runs from the install" test -n "$window"
  status=0
  scripts/wine-run.sh "$setup" /S '/D=C:\Other\Tavrin' 2>/dev/null || status=$?
  check "while tavrin.exe runs the installer gives up (exit status $status)" test "$status" = 2
  status=0
  scripts/wine-run.sh "$dir/uninstall.exe" /S "_?=$(scripts/wine-run.sh winepath -w "$dir" | tr -d '\r')" \
    2>/dev/null || status=$?
  check "and so does the uninstaller (exit status $status)" test "$status" = 2
  check "the install is still whole" test -f "$dir/tavrin.exe" -a -f "$dir/uninstall.exe"
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
}

programs=("$(target_file "$out" tavrin-cli)")
with_window=
if grep -q '^build tavrin: phony' "$out/build.ninja"; then
  programs+=("$(target_file "$out" tavrin)")
  with_window=yes
fi
for program in "${programs[@]}"; do
  [ -f "$program" ] || { echo "windows-package.sh: $program was not built" >&2; exit 1; }
done
shipped=(tavrin-cli.exe README.txt COPYRIGHT.txt THIRD-PARTY.txt ${with_window:+tavrin.exe})

name=tavrin-$version-windows-x64
zip=$PWD/$out/$name.zip
setup=$PWD/$out/$name-setup.exe
stage=$out/package/$name
stage_files

rm -f "$zip" "$setup"
# Fixed times, a fixed order and no extra attributes: the same files pack to the same bytes.
(cd "$out/package" && find "$name" | LC_ALL=C sort | TZ=UTC zip -X -q "$zip" -@)
size_kb=$(du -sk "$stage" | cut -f1)
makensis -INPUTCHARSET UTF8 -V2 -DVERSION="$version" -DVERSION4="$(version4 "$version")" \
  -DSTAGE="$PWD/$stage" -DOUTFILE="$setup" -DICON="$PWD/skin/icon/tavrin-windows.ico" \
  -DCOMPANY="$company" -DSIZE_KB="$size_kb" \
  ${with_window:+-DWITH_WINDOW} packaging/windows/tavrin.nsi >&2

check_zip
check_installer
passed
echo "windows-package.sh: $zip and $setup"

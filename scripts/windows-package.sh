#!/usr/bin/env bash
# Packs the Windows programs of the cross build (`cmake --preset windows`, built first) for
# users: build-windows/tavrin-<version>-windows-x64.zip (the programs and the text files in a
# folder of that name) and build-windows/tavrin-<version>-windows-x64-setup.exe, the NSIS
# installer of packaging/windows/tavrin.nsi. Then checks both: the zip's files and the text
# files' form, and under Wine, in a prefix of its own, a silent install (the files, the
# Start-menu link, the uninstall key), a chart from the installed tavrin-cli.exe and a silent
# uninstall that leaves none of them behind.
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
cmake --preset windows >&2
cmake --build --preset windows >&2
out=build-windows

version=$(sed -n 's/^project(Tavrin VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "windows-package.sh: no version in CMakeLists.txt" >&2; exit 1; }
# The publisher is the Debian package's maintainer, without the address.
maintainer=$(sed -n 's/^set(TAVRIN_MAINTAINER "\(.*\)")$/\1/p' cmake/DebianPackage.cmake)
publisher=${maintainer% <*}
contact=${maintainer##*<}
contact=${contact%>}
if [ -z "$publisher" ] || [ -z "$contact" ]; then
  echo "windows-package.sh: no maintainer in cmake/DebianPackage.cmake" >&2
  exit 1
fi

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

check_installer() {
  scratch_dir trial
  export WINEPREFIX=$trial/wine
  mkdir -p "$WINEPREFIX"
  wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
  on_exit "WINEPREFIX='$WINEPREFIX' '$wineserver' -k"
  # Wine grants every program all rights, so the run below cannot show that none are asked for.
  check "the installer asks for no administrator rights (asInvoker)" as_invoker "$setup"
  local status=0
  scripts/wine-run.sh "$setup" /S 2>/dev/null || status=$?
  check "the installer ran silently (exit status $status)" test "$status" = 0

  local home dir link file value
  home=
  for file in "$WINEPREFIX"/drive_c/users/*/AppData; do
    case $file in */Public/*) ;; *) home=$file ;; esac
  done
  dir=$home/Local/Programs/Tavrin
  link="$home/Roaming/Microsoft/Windows/Start Menu/Programs/八字排盘.lnk"
  key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavrin'
  for file in "${shipped[@]}"; do
    check "installed: %LOCALAPPDATA%\\Programs\\Tavrin\\$file, the file packed" cmp -s "$stage/$file" "$dir/$file"
  done
  check "installed: %LOCALAPPDATA%\\Programs\\Tavrin\\uninstall.exe" test -f "$dir/uninstall.exe"
  if [ -n "$with_window" ]; then
    check "the Start-menu link 八字排盘 starts tavrin.exe" names_program "$link" tavrin.exe
  fi
  key_values >"$trial/key.txt"
  for value in "DisplayName=青禾八字排盘 Tavrin" "DisplayVersion=$version" "Publisher=$publisher"; do
    check "uninstall key: $value" grep -Fqx "\"${value%%=*}\"=\"${value#*=}\"" "$trial/key.txt"
  done
  # A .reg file doubles each backslash and escapes the quotes: "C:\\...\\uninstall.exe".
  check "uninstall key: UninstallString names the installed uninstall.exe" \
    grep -Eqx '"UninstallString"="\\"C:.*\\\\Programs\\\\Tavrin\\\\uninstall\.exe\\""' "$trial/key.txt"

  # The example line's pillars, as the README shows them.
  printf '张三 男 1992年12月3日19点\n' |
    scripts/wine-run.sh "$dir/tavrin-cli.exe" --now "2026-12-17 12:00:00" >"$trial/chart.txt" 2>&1 || true
  check "the installed tavrin-cli.exe casts a chart" \
    grep -Fqx -e '乾造　壬　辛　癸　壬　　（寅卯空）' "$trial/chart.txt"

  # The uninstaller runs on from a copy of itself in %TEMP%: the server's end is its end.
  status=0
  scripts/wine-run.sh "$dir/uninstall.exe" /S 2>/dev/null || status=$?
  check "the uninstaller ran silently (exit status $status)" test "$status" = 0
  "$wineserver" -w
  check "uninstalled: the install folder is gone" test ! -e "$dir"
  check "uninstalled: the Start-menu link is gone" test ! -e "$link"
  check "uninstalled: the uninstall key is gone" test -z "$(key_values)"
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
  -DSTAGE="$PWD/$stage" -DOUTFILE="$setup" -DICON="$PWD/skin/icon/tavrin.ico" \
  -DPUBLISHER="$publisher" -DCONTACT="$contact" -DSIZE_KB="$size_kb" \
  ${with_window:+-DWITH_WINDOW} packaging/windows/tavrin.nsi >&2

check_zip
check_installer
passed
echo "windows-package.sh: $zip and $setup"

#!/usr/bin/env bash
# Builds the Debian package tavrin_<version>_<arch>.deb in the build folder and checks it: the
# programs, the desktop entry, the icons, the manual pages, the copyright and the changelog are
# inside, the entry is valid, lintian finds no error, both programs are hardened
# (hardening-check), no program names a folder of the build machine, and apt can satisfy its
# dependencies. When the WebEngine help browser is built, it is the package
# tavrin-help-browser_<version>_<arch>.deb of its own, which tavrin only suggests: tavrin holds
# no part of it and needs no Qt WebEngine. Install it with: apt-get install ./build/tavrin_*.deb
# Usage: scripts/package.sh [build-dir]   (default: build)
set -euo pipefail
. "$(dirname "$0")/lib.sh"
build=${1:-build}

scripts/setup-deps.sh lintian devscripts
configure "$build"
build "$build"
rm -f "$build"/tavrin_*.deb "$build"/tavrin-help-browser_*.deb
(cd "$build" && cpack -G DEB)
deb=$(realpath "$build"/tavrin_*.deb)

contents=$(dpkg-deb -c "$deb")
programs=(usr/bin/tavrin-cli)
if grep -q '^build tavrin: phony' "$build/build.ninja"; then  # the window program is configured
  programs+=(usr/bin/tavrin)
fi
browser_deb=
if grep -q '^build tavrin_browser: phony' "$build/build.ninja"; then  # the WebEngine module
  browser_deb=$(realpath "$build"/tavrin-help-browser_*.deb)
fi
if grep -q 'libtavrin_browser\|WebEngine' <<<"$contents $(dpkg-deb -f "$deb" Depends)"; then
  echo "package.sh: $deb holds or needs the WebEngine help browser" >&2
  exit 1
fi
for path in "${programs[@]}" usr/share/applications/tavrin.desktop \
            usr/share/icons/hicolor/16x16/apps/tavrin.png usr/share/icons/hicolor/32x32/apps/tavrin.png \
            usr/share/icons/hicolor/48x48/apps/tavrin.png usr/share/icons/hicolor/128x128/apps/tavrin.png \
            usr/share/doc/tavrin/copyright usr/share/doc/tavrin/changelog.gz usr/share/man/man1/tavrin-cli.1.gz; do
  if ! grep -q " \./$path\$" <<<"$contents"; then
    echo "package.sh: $deb lacks /$path" >&2
    exit 1
  fi
done
scratch_dir work
dpkg-deb -x "$deb" "$work"
desktop-file-validate "$work/usr/share/applications/tavrin.desktop"
# Errors fail the package; warnings are shown.
lintian --fail-on error --tag-display-limit 0 "$deb"
for program in "${programs[@]}"; do
  # Not control-flow protection: Debian 12's dpkg-buildflags does not ask for it, and its
  # compiler's start-up files (crtbeginS.o) lack the mark, so no program linked here has it.
  case $program in usr/bin/*) hardening-check --nocfprotection "$work/$program" ;; esac
done
scripts/check-build-paths.sh "$build" "$work"
echo "Depends: $(dpkg-deb -f "$deb" Depends)"
# Resolves every dependency against what is installed and the package lists, installing nothing.
apt-get install --simulate --no-install-recommends "$deb" </dev/null >"$work/simulate.log" || {
  cat "$work/simulate.log" >&2
  exit 1
}
if [ -n "$browser_deb" ]; then
  browser_contents=$(dpkg-deb -c "$browser_deb")
  for path in usr/lib/tavrin/modules/libtavrin_browser.so usr/share/doc/tavrin-help-browser/copyright \
              usr/share/doc/tavrin-help-browser/changelog.gz; do
    if ! grep -q " \./$path\$" <<<"$browser_contents"; then
      echo "package.sh: $browser_deb lacks /$path" >&2
      exit 1
    fi
  done
  test "$(dpkg-deb -f "$deb" Suggests)" = tavrin-help-browser
  lintian --fail-on error --tag-display-limit 0 "$browser_deb"
  dpkg-deb -x "$browser_deb" "$work"
  scripts/check-build-paths.sh "$build" "$work"
  echo "Depends of tavrin-help-browser: $(dpkg-deb -f "$browser_deb" Depends)"
  apt-get install --simulate --no-install-recommends "$deb" "$browser_deb" </dev/null >"$work/simulate.log" || {
    cat "$work/simulate.log" >&2
    exit 1
  }
fi
echo "package.sh: $deb is complete and installable"

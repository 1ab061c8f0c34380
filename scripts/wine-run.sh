#!/usr/bin/env bash
# Runs a Windows program under Wine's 64-bit loader: scripts/wine-run.sh PROGRAM.exe [ARG ...].
# The Wine prefix is WINEPREFIX when set, else build-windows/wine beside this folder (made on
# first use); Wine's own messages are off unless WINEDEBUG says otherwise.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$here/build-windows/wine}
export WINEDEBUG=${WINEDEBUG:--all}
. "$here/scripts/utf8-locale.sh"
# No menu entries, file associations or Mono/Gecko installers in the prefix.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-winemenubuilder.exe,mscoree,mshtml=}
loader=
for candidate in /usr/lib/wine/wine64 "$(command -v wine64 || true)" "$(command -v wine || true)"; do
  if [ -n "$candidate" ] && [ -x "$candidate" ]; then loader=$candidate; break; fi
done
[ -n "$loader" ] || { echo "wine-run.sh: no Wine loader (apt-get install wine64)" >&2; exit 127; }
mkdir -p "$WINEPREFIX"
exec "$loader" "$@"

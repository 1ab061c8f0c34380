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
# The 64-bit loader starts from a static preloader, and the kernel puts a static program's heap
# anywhere in the gigabyte above it: about one start in several hundred, the heap lies where
# Wine keeps the shared user data, and the process ends at once with status 1 and nothing
# printed ("failed to map the shared user data", one of the error messages that WINEDEBUG=-all
# hides). Without address-space randomisation the heap follows the preloader and every start
# succeeds; the personality is inherited by the processes Wine starts in its turn.
runner=()
if setarch -R true 2>/dev/null; then runner=(setarch -R); fi
exec ${runner[@]+"${runner[@]}"} "$loader" "$@"

#!/usr/bin/env bash
# Checks that installed programs name no folder of the machine that built them: neither the
# source nor the build folder appears in them as UTF-8 or UTF-16 text (Qt keeps its string
# literals in UTF-16, which an 8-bit `strings` misses). A program that named such a folder
# could be made to load what someone put there.
# Usage: scripts/check-build-paths.sh build-dir [installed-tree]
#   Without an installed tree, the build is installed (stripped, as the package is) into a
#   temporary folder first.
set -euo pipefail
build=$(realpath "$1")
source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=${2:-}
if [ -z "$tree" ]; then
  tree=$work/prefix
  cmake --install "$build" --prefix "$tree" --strip >/dev/null
fi
mapfile -t files < <(find "$tree" -type f \( -perm -u+x -o -name '*.so*' \) | sort)
if [ "${#files[@]}" -eq 0 ]; then
  echo "check-build-paths.sh: no program under $tree" >&2
  exit 1
fi
/usr/bin/python3 - "$source" "$build" "${files[@]}" <<'PY'
import sys
folders, files = sys.argv[1:3], sys.argv[3:]
found = 0
for name in files:
    data = open(name, 'rb').read()
    for folder in folders:
        for encoding in ('utf-8', 'utf-16-le', 'utf-16-be'):
            count = data.count(folder.encode(encoding))
            if count:
                print(f'check-build-paths.sh: {name} names {folder} {count} times in {encoding}', file=sys.stderr)
                found += 1
sys.exit(1 if found else 0)
PY
echo "check-build-paths.sh: ${#files[@]} installed programs and modules name no build folder"

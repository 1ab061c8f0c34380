#!/usr/bin/env bash
# Regenerates place/WorldPlaceData.inc (the world's countries and the cities of its time zones)
# and chart/ZoneClockData.inc (the zones' clocks, 1900-2050) from ICU and tzdata.
# Run by hand (the build never runs it):  bash place/tools/make-world-table.sh
# Needs Debian's libicu-dev, tzdata, zdump (libc-bin) and python3; ICU is linked only by the
# small program that reads its names, built in a temporary folder and removed afterwards.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# shellcheck disable=SC2046
g++ -std=c++17 -O1 "$here/world_names.cpp" $(pkg-config --cflags --libs icu-i18n icu-uc) -o "$work/world_names"
"$work/world_names" > "$work/names.tsv"
python3 "$here/make_world_table.py" "$work/names.tsv" /usr/share/zoneinfo "$root/place/PlaceTableData.inc" \
  "$root/place/WorldPlaceData.inc" "$root/chart/ZoneClockData.inc"
echo "wrote place/WorldPlaceData.inc and chart/ZoneClockData.inc"

#!/usr/bin/env bash
# Regenerates place/WorldPlaceData.inc (the world's countries and the cities of its time zones)
# and chart/ZoneClockData.inc (the zones' clocks, 1900-2050) from ICU and tzdata.
# Run by hand (the build never runs it):  bash place/tools/make-world-table.sh
# Needs Debian's libicu-dev, tzdata, zdump (libc-bin), python3 and npm; ICU is linked only by the
# small program that reads its names, built in a temporary folder and removed afterwards, and
# the npm package city-timezones (the points and zones of extra_cities.tsv) is installed there too.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# shellcheck disable=SC2046
g++ -std=c++17 -O1 "$here/world_names.cpp" $(pkg-config --cflags --libs icu-i18n icu-uc) -o "$work/world_names"
"$work/world_names" > "$work/names.tsv"
(cd "$work" && npm init -y >/dev/null && npm install --no-audit --no-fund --no-save --ignore-scripts \
  city-timezones@1.3.4 >/dev/null)
python3 "$here/make_world_table.py" "$work/names.tsv" "$here/extra_cities.tsv" \
  "$work/node_modules/city-timezones/data/cityMap.json" /usr/share/zoneinfo "$root/place/PlaceTableData.inc" \
  "$root/place/WorldPlaceData.inc" "$root/chart/ZoneClockData.inc"
echo "wrote place/WorldPlaceData.inc and chart/ZoneClockData.inc"

#!/usr/bin/env bash
# Holds the compiled zone clocks (chart/ZoneClockData.inc) against the system's zoneinfo, read
# by Python's zoneinfo: every hour from 1900 to 2050 in every zone of the table. Needs a build
# (default: build) with its zone_clock_dump and Debian's tzdata.
# Usage: scripts/check-zone-table.sh [build-dir]
set -euo pipefail
. "$(dirname "$0")/lib.sh"
dir=${1:-build}

scripts/setup-deps.sh tzdata
build "$dir" zone_clock_dump
python3 chart/tools/check_zone_clock.py "$dir/chart/zone_clock_dump" "${CTEST_PARALLEL_LEVEL:-6}"

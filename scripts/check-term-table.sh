#!/usr/bin/env bash
# Recomputes the solar term table from the ephemeris (chart/tools/solar_term_table.py) and
# fails when any entry differs from the committed chart/SolarTermTable.inc by more than 1 ms.
# Installs what the generator needs on Debian 12 (ERFA, Skyfield with its IERS data, NumPy).
set -euo pipefail
. "$(dirname "$0")/lib.sh"

scripts/setup-deps.sh liberfa-dev python3-skyfield python3-numpy
# The system's interpreter: the Debian packages above are installed for it.
/usr/bin/python3 chart/tools/solar_term_table.py --check chart/SolarTermTable.inc

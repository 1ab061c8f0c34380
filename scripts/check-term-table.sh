#!/usr/bin/env bash
# Recomputes the two ephemeris tables from their generator (chart/tools/solar_term_table.py):
# fails when any solar term of chart/SolarTermTable.inc or any equation of time sample of
# chart/EquationOfTimeTable.inc differs from the fresh computation by more than 1 ms.
# Installs what the generator needs on Debian 12 (ERFA, Skyfield with its IERS data, NumPy).
set -euo pipefail
. "$(dirname "$0")/lib.sh"

scripts/setup-deps.sh liberfa-dev python3-skyfield python3-numpy
# The system's interpreter: the Debian packages above are installed for it.
/usr/bin/python3 chart/tools/solar_term_table.py --check chart/SolarTermTable.inc
/usr/bin/python3 chart/tools/solar_term_table.py --equation-of-time --check chart/EquationOfTimeTable.inc

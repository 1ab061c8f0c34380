#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything and runs every test.
# Usage: scripts/test.sh [build-dir]   (default: build; CTEST_PARALLEL_LEVEL=n runs n tests at once)
set -euo pipefail
. "$(dirname "$0")/lib.sh"
dir=${1:-build}

scripts/setup-deps.sh
configure "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIN_BUILD_QT=ON
build "$dir"
ctest --test-dir "$dir" --output-on-failure --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}"

#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs the birth-input target.
# Usage: scripts/fuzz.sh [seconds]   (default 60)
# New inputs go to a scratch corpus; the seed corpus in fuzz/corpus is only read. A
# finding is written to build-fuzz/ (crash-*, leak-*, timeout-*) and fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"

bash scripts/setup-deps.sh clang libclang-rt-14-dev

build=build-fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIN_BUILD_FUZZERS=ON -DTAVRIN_BUILD_TESTS=OFF \
  -DTAVRIN_BUILD_BENCHMARKS=OFF -DTAVRIN_BUILD_QT=OFF -DTAVRIN_SANITIZE=OFF >/dev/null
cmake --build "$build" --target fuzz_birth_input

scratch="$build/corpus-birth-input"
mkdir -p "$scratch"
# A 16 KB line is far beyond a typed one; the timeout catches anything worse than linear.
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ASAN_OPTIONS=detect_leaks=1 \
  "$build/fuzz/fuzz_birth_input" -max_total_time="$seconds" -max_len=16384 -timeout=10 \
  -dict=fuzz/birth_input.dict -artifact_prefix="$build/" -print_final_stats=1 \
  "$scratch" fuzz/corpus

#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs each for the given time:
# fuzz_birth_input (UTF-16 text through the grammar, the chart and the report) and
# fuzz_cli_path (bytes through the command line's line reader, decoding, query and records),
# fuzz_settings and fuzz_history (the window's files, read and written back), fuzz_csv_column
# (CSV input for --column, with --csv-raw a byte-for-byte round trip) and fuzz_encodings
# (UTF-8, GB18030 and UTF-16 input), fuzz_case_exchange (bytes as a case library's JSON
# line and CSV record, read and written back).
# Usage: scripts/fuzz.sh [seconds]   (default 60, for each target)
# New inputs go to a scratch corpus per target; the seed corpora in fuzz/ are only read. A
# finding is written to build-fuzz/ (crash-*, leak-*, timeout-*) and fails the script.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
seconds="${1:-60}"

# llvm-14 brings /usr/bin/llvm-symbolizer-14, where Debian's clang runtime looks for its symbolizer:
# without it a finding's stack trace is bare addresses.
bash scripts/setup-deps.sh clang libclang-rt-14-dev llvm-14

build=build-fuzz
configure "$build" -DCMAKE_C_COMPILER="$(command -v clang)" -DCMAKE_CXX_COMPILER="$(command -v clang++)" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIN_BUILD_FUZZERS=ON -DTAVRIN_BUILD_TESTS=OFF \
  -DTAVRIN_BUILD_BENCHMARKS=OFF -DTAVRIN_BUILD_QT=OFF -DTAVRIN_SANITIZE=OFF
build "$build" fuzz_birth_input fuzz_cli_path fuzz_settings fuzz_history fuzz_csv_column fuzz_encodings fuzz_case_exchange

# target, seed corpus, dictionary, longest input: a 16 KB line is far beyond a typed one, and
# the timeout catches anything worse than linear.
run() {
  local target=$1 seeds=$2 dict=$3
  local scratch="$build/corpus-${target#fuzz_}"
  mkdir -p "$scratch"
  echo "== $target =="
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ASAN_OPTIONS=detect_leaks=1 \
    "$build/fuzz/$target" -max_total_time="$seconds" -max_len=16384 -timeout=10 \
    -dict="$dict" -artifact_prefix="$build/$target-" -print_final_stats=1 \
    "$scratch" "$seeds"
}
run fuzz_birth_input fuzz/corpus fuzz/birth_input.dict
run fuzz_cli_path fuzz/corpus-cli fuzz/cli_path.dict
run fuzz_settings fuzz/corpus-settings fuzz/settings.dict
run fuzz_history fuzz/corpus-history fuzz/history.dict
run fuzz_csv_column fuzz/corpus-csv fuzz/csv_column.dict
run fuzz_encodings fuzz/corpus-encodings fuzz/encodings.dict
run fuzz_case_exchange fuzz/corpus-cases fuzz/case_exchange.dict

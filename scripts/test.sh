#!/usr/bin/env bash
# Sets everything up, builds and runs every test: formatting, the fuzzer for a bounded time,
# the unit tests under the sanitizers, the pages' tests, then the whole suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

jobs=$(nproc)
step() { printf '\n== %s\n' "$*"; }

if [ -f ui/package.json ]; then
  step "pages: build (embedded into the host)"
  (cd ui && npm run --silent build)
fi

step "clang-format"
files=$(git ls-files 'src/*.cpp' 'src/*.h' 'tools/*.cpp' 'bench/*.cpp' 'fuzz/*.cpp' 'tests/*.cpp' 'tests/*.h')
clang-format --dry-run --Werror $files

# One budget for both fuzzers, shared evenly.
fuzz_seconds=$(((${TWL_FUZZ_SECONDS:-60} + 1) / 2))
step "fuzz: argument conversion and answer encoding, page message envelopes (2 x ${fuzz_seconds} s)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target args_fuzz envelope_fuzz
mkdir -p build/fuzz/corpus build/fuzz/envelope-corpus
build/fuzz/args_fuzz -max_total_time="$fuzz_seconds" -max_len=4096 -print_final_stats=0 \
  build/fuzz/corpus 2>&1 | tail -n 3
build/fuzz/envelope_fuzz -max_total_time="$fuzz_seconds" -max_len=4096 -print_final_stats=0 \
  build/fuzz/envelope-corpus fuzz/envelope_seeds 2>&1 | tail -n 3

step "unit tests with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs" --target twl_unit_tests twl-invoke
ctest --preset sanitize -L unit -j "$jobs"

if [ -f ui/package.json ]; then
  step "pages: unit and browser tests"
  (cd ui && npm test --silent && npm run --silent test:browser)
fi

step "the whole suite (debug build)"
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs"

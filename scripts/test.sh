#!/usr/bin/env bash
# Sets everything up, builds and runs every test: formatting, the fuzzer for a bounded time,
# the unit tests under the sanitizers, the pages' tests, then the whole suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh run test windows

jobs=$(nproc)
step() { printf '\n== %s\n' "$*"; }

if [ -f ui/package.json ]; then
  step "pages: build (embedded into the host)"
  (cd ui && npm run --silent build)
fi

step "clang-format"
files=$(git ls-files 'src/*.cpp' 'src/*.h' 'tools/*.cpp' 'bench/*.cpp' 'fuzz/*.cpp' 'tests/*.cpp' 'tests/*.h')
clang-format --dry-run --Werror $files

step "include boundaries"
scripts/check_includes.sh

# One budget for every fuzzer, shared evenly; each keeps its corpus between runs.
fuzzers=(args_fuzz envelope_fuzz markup_text_fuzz bridge_router_fuzz netlink_parse_fuzz)
fuzz_seconds=$(((${TWL_FUZZ_SECONDS:-60} + ${#fuzzers[@]} - 1) / ${#fuzzers[@]}))
step "fuzz: argument conversion, page message envelopes, notification markup, bridge routing, netlink dumps (${#fuzzers[@]} x ${fuzz_seconds} s)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target "${fuzzers[@]}"
for fuzzer in "${fuzzers[@]}"; do
  seeds=()
  [ -d "fuzz/${fuzzer%_fuzz}_seeds" ] && seeds=("fuzz/${fuzzer%_fuzz}_seeds")
  mkdir -p "build/fuzz/$fuzzer-corpus"
  "build/fuzz/$fuzzer" -max_total_time="$fuzz_seconds" -max_len=4096 -print_final_stats=0 \
    "build/fuzz/$fuzzer-corpus" "${seeds[@]}" 2>&1 | tail -n 3
done

step "unit tests with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs" --target twl_unit_tests twl-invoke
ctest --preset sanitize -L unit -j "$jobs"

if [ -f ui/package.json ]; then
  step "pages: lint, unit and browser tests"
  (cd ui && npm run --silent lint && npm test --silent && npm run --silent test:browser)
fi

step "windows: cross build and tests under Wine"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
ctest --preset windows

step "the whole suite (debug build)"
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"
# On a throwaway machine (CI) the end-to-end scenarios run on the Debian package as a user
# installs it; elsewhere on a scratch install, leaving the machine as it was.
if [ "${TWL_INSTALL_PACKAGE:-0}" = 1 ]; then
  step "package: the .deb installed with apt-get"
  rm -rf build/debug/deb
  cpack --config build/debug/CPackConfig.cmake -G DEB -B build/debug/deb >/dev/null
  sudo=""; [ "$(id -u)" = 0 ] || sudo=sudo
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
    --reinstall "$PWD"/build/debug/deb/tidewell_*.deb
  export TWL_E2E_PACKAGE=1
fi
ctest --preset debug -j "$jobs"

#!/usr/bin/env bash
# Sets up, builds and runs the tests, in parts (docs/testing.md says what each needs):
#   scripts/test.sh [PART...]   no part: every part in this order, as CI runs it
#   format        clang-format and the include boundaries
#   fuzz          the fuzzers for a bounded time (TWL_FUZZ_SECONDS, 60 shared)
#   unit          the unit tests under AddressSanitizer and UndefinedBehaviorSanitizer
#   pages         the pages' lint, unit and browser tests
#   windows       the cross build for Windows and its tests under Wine
#   suite         the whole ctest suite of the debug build (every label below)
#   services gui e2e package cli    one label of that suite
#   plain-debian  scripts/setup.sh and scripts/run.sh in a fresh Debian 12 root (root, minutes)
# TWL_INSTALL_PACKAGE=1 (CI's throwaway machine): suite and e2e run on the .deb installed with
# apt-get.
set -euo pipefail
cd "$(dirname "$0")/.."

all=(format fuzz unit pages windows suite plain-debian)
labels=(services gui e2e package cli)
parts=("$@")
[ ${#parts[@]} -gt 0 ] || parts=("${all[@]}")
for part in "${parts[@]}"; do
  case " ${all[*]} ${labels[*]} " in
    *" $part "*) ;;
    *)
      echo "test: unknown part '$part' (${all[*]} ${labels[*]})" >&2
      exit 2
      ;;
  esac
done
has() { case " ${parts[*]} " in *" $1 "*) return 0 ;; esac; return 1; }

setup_parts=(run test)
has windows && setup_parts+=(windows)
scripts/setup.sh "${setup_parts[@]}"
source scripts/node.sh
twl_use_node  # the Node.js set-up chose, for the pages and the tests that run scripts on it

jobs=$(nproc)
step() { printf '\n== %s\n' "$*"; }

# The pages are embedded into the host when CMake configures: built first for every part that
# configures the program.
for part in "${parts[@]}"; do
  case $part in format | fuzz | unit | plain-debian) ;; *)
    if [ -f ui/package.json ]; then
      step "pages: build (embedded into the host)"
      (cd ui && npm run --silent build)
    fi
    break
    ;;
  esac
done

run_format() {
  step "clang-format"
  local files
  files=$(git ls-files 'src/*.cpp' 'src/*.h' 'tools/*.cpp' 'bench/*.cpp' 'fuzz/*.cpp' 'tests/*.cpp' 'tests/*.h')
  clang-format --dry-run --Werror $files
  step "include boundaries"
  scripts/check_includes.sh
}

run_fuzz() {
  # One budget for every fuzzer, shared evenly; each keeps its corpus between runs.
  local fuzzers=(args_fuzz envelope_fuzz markup_text_fuzz bridge_router_fuzz netlink_parse_fuzz)
  local fuzz_seconds=$(((${TWL_FUZZ_SECONDS:-60} + ${#fuzzers[@]} - 1) / ${#fuzzers[@]}))
  step "fuzz: argument conversion, page message envelopes, notification markup, bridge routing, netlink dumps (${#fuzzers[@]} x ${fuzz_seconds} s)"
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$jobs" --target "${fuzzers[@]}"
  local fuzzer seeds
  for fuzzer in "${fuzzers[@]}"; do
    seeds=()
    [ -d "fuzz/${fuzzer%_fuzz}_seeds" ] && seeds=("fuzz/${fuzzer%_fuzz}_seeds")
    mkdir -p "build/fuzz/$fuzzer-corpus"
    "build/fuzz/$fuzzer" -max_total_time="$fuzz_seconds" -max_len=4096 -print_final_stats=0 \
      "build/fuzz/$fuzzer-corpus" "${seeds[@]}" 2>&1 | tail -n 3
  done
}

run_unit() {
  step "unit tests with AddressSanitizer and UndefinedBehaviorSanitizer"
  cmake --preset sanitize >/dev/null
  cmake --build --preset sanitize -j "$jobs" --target twl_unit_tests twl-invoke
  ctest --preset sanitize -L unit -j "$jobs"
}

run_pages() {
  [ -f ui/package.json ] || return 0
  step "pages: lint, unit and browser tests"
  (cd ui && npm run --silent lint && npm test --silent && npm run --silent test:browser)
}

run_windows() {
  step "windows: cross build and tests under Wine"
  cmake --preset windows >/dev/null
  cmake --build --preset windows -j "$jobs"
  ctest --preset windows -j "$jobs"
}

debug_built=0
build_debug() {
  [ "$debug_built" = 0 ] || return 0
  step "debug build"
  # The unit tests ran already under the sanitizers in this run: not built again.
  local unit=ON
  has unit && unit=OFF
  cmake --preset debug -DTWL_BUILD_UNIT_TESTS=$unit >/dev/null
  cmake --build --preset debug -j "$jobs"
  debug_built=1
}

# On a throwaway machine (CI) the end-to-end scenarios run on the Debian package as a user
# installs it; elsewhere on a scratch install, leaving the machine as it was.
install_package() {
  [ "${TWL_INSTALL_PACKAGE:-0}" = 1 ] || return 0
  step "package: the .deb installed with apt-get"
  rm -rf build/debug/deb
  cpack --config build/debug/CPackConfig.cmake -G DEB -B build/debug/deb >/dev/null
  local sudo=""
  [ "$(id -u)" = 0 ] || sudo=sudo
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
    --reinstall "$PWD"/build/debug/deb/tidewell_*.deb
  export TWL_E2E_PACKAGE=1
}

run_suite() {
  build_debug
  install_package
  step "the whole suite (debug build)"
  ctest --preset debug -j "$jobs"
}

run_label() {
  build_debug
  [ "$1" != e2e ] || install_package
  step "ctest label $1 (debug build)"
  ctest --preset debug -L "^$1\$" -j "$jobs"
}

run_plain_debian() {
  step "plain Debian 12: set-up, build and run in a fresh root"
  local sudo=""
  [ "$(id -u)" = 0 ] || sudo=sudo
  $sudo tests/plain_debian/run.sh
}

# Each part's time, said last (also when a part fails), where a log's tail shows it.
timings=()
say_timings() {
  [ ${#timings[@]} -gt 0 ] || return 0
  [[ ${timings[-1]} != *=running ]] || timings[-1]="${timings[-1]%=running}=stopped-after-$((SECONDS - part_began))s"
  printf '\n== time taken:'
  printf ' %s' "${timings[@]}"
  printf '\n'
}
trap say_timings EXIT
part_began=0
timed() {
  local part=$1
  part_began=$SECONDS
  timings+=("$part=running")
  "${@:2}"
  timings[-1]="$part=$((SECONDS - part_began))s"
}
timings+=("setup=${SECONDS}s")
for part in "${parts[@]}"; do
  case $part in
    plain-debian) timed "$part" run_plain_debian ;;
    services | gui | e2e | package | cli) timed "$part" run_label "$part" ;;
    *) timed "$part" "run_$part" ;;
  esac
done

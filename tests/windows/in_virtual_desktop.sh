#!/usr/bin/env bash
# Runs GoogleTest cases of a Windows test executable inside a Wine virtual desktop, whose
# resolution can be changed (a plain X display here has one mode), and fails when any of them
# failed or skipped. Run by run_under_wine.sh, which makes the prefix and exports WINELOADER.
#   run_under_wine.sh in_virtual_desktop.sh TESTS.EXE --gtest_filter=...
set -u
wine=${WINELOADER:?run this under run_under_wine.sh}
out=$(mktemp /tmp/twl-wine-desktop-XXXXXX)
trap 'rm -f "$out"' EXIT

"$wine" explorer /desktop=twl-tests,1280x800 "$@" 2>&1 | tr -d '\r' | tee "$out"
# The desktop's own exit status says little about the program in it: read its report.
if ! grep -q '^\[  PASSED  \]' "$out" || grep -qE '^\[  (FAILED|SKIPPED) \]' "$out"; then
  echo "in_virtual_desktop: the cases did not all pass" >&2
  exit 1
fi

#!/usr/bin/env bash
# The layers stand apart: nothing under src/platform/ includes the program's wiring (app/), the
# portable rules under src/core/ include no platform header, and neither backend includes the
# other's. A backend is chosen in one place: outside its own folder, only backends_<system>.cpp
# and desktop_<system>.cpp name a backend class (one that implements a src/platform/ interface,
# or the core's FFT interface) or a backend's factory (make_… declared in a backend folder). Test
# files (*_test.cpp) are exempt: they check a module against the real backends they link (a core
# rule against the system's FFT, say), and are no part of the layer's library. What tests share
# lives apart, in tests/support/, and the program's code never includes it.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
check() {  # check FOLDER FORBIDDEN-PREFIX
  local hits
  hits=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]$2/" "$1" \
    --include='*.h' --include='*.cpp' --include='*.c' |
    grep -vE '^[^:]*_test\.cpp:' || true)
  if [ -n "$hits" ]; then
    echo "$1 must not include $2/...:"
    echo "$hits"
    status=1
  fi
}
check src/platform app
check src/core platform
check src/core app
check src/platform/linux platform/windows
check src/platform/windows platform/linux
check src support
check tools support
check src gtest
check src gmock

# The program's code in src/ and tools/; bench/, tests/ and fuzz/ measure and test particular
# backends and may name them.
interfaces=$(grep -hoE '^class [A-Za-z_]+' src/platform/*.h src/core/complex_fft.h | cut -d' ' -f2 |
  paste -sd'|')
backend_names=$(
  {
    grep -rhoE "^[[:space:]]*class[[:space:]]+[A-Za-z_0-9]+([[:space:]]+final)?[[:space:]]*:[[:space:]]*public[[:space:]]+($interfaces)\b" \
      src/platform/linux src/platform/windows --include='*.h' |
      sed -E 's/^[[:space:]]*class[[:space:]]+([A-Za-z_0-9]+).*/\1/'
    grep -rhoE '\bmake_[a-z0-9_]+\(' src/platform/linux src/platform/windows --include='*.h' |
      tr -d '('
  } | sort -u | paste -sd'|')
if [ -z "$backend_names" ]; then
  echo "no backend class found under src/platform/linux or src/platform/windows"
  status=1
else
  hits=$(grep -rnwE "$backend_names" src tools --include='*.h' --include='*.cpp' --include='*.c' |
    grep -vE '^src/platform/(linux|windows)/' |
    grep -vE '^src/app/(backends|desktop)_(linux|windows)\.cpp:' |
    grep -vE '^[^:]*_test\.cpp:' || true)
  if [ -n "$hits" ]; then
    echo "only src/app/backends_<system>.cpp and desktop_<system>.cpp may name a backend:"
    echo "$hits"
    status=1
  fi
fi
# The engine's and the runtime's hand-declared interfaces stand on one kit (windows/com/), not on
# each other, and the kit on neither.
check src/platform/windows/webview2 platform/windows/winrt
check src/platform/windows/winrt platform/windows/webview2
check src/platform/windows/com platform/windows/webview2
check src/platform/windows/com platform/windows/winrt
# A slot check is written one way: TWL_COM_SLOT and TWL_COM_TOTAL (windows/com/interface.h).
hits=$(grep -rnE 'static_assert\(offsetof|lpVtbl' src/platform/windows \
  --include='*.h' --include='*.cpp' | grep -v '^src/platform/windows/com/interface\.h:' || true)
if [ -n "$hits" ]; then
  echo "hand-declared interfaces must use the kit in src/platform/windows/com/:"
  echo "$hits"
  status=1
fi
[ "$status" = 0 ] && echo "includes: src/platform stands apart from src/app, src/core from both, each backend from the other; backends are named only where they are chosen; test support only in tests; Windows interfaces on one kit"
exit "$status"

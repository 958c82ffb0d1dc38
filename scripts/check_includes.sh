#!/usr/bin/env bash
# The layers stand apart: nothing under src/platform/ includes the program's wiring (app/), the
# portable rules under src/core/ include no platform header, and neither backend includes the
# other's. Test files are exempt: they
# check a module against the real backends they link (a core rule against the system's FFT, say),
# and are no part of the layer's library.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
check() {  # check FOLDER FORBIDDEN-PREFIX
  local hits
  hits=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]$2/" "$1" \
    --include='*.h' --include='*.cpp' --include='*.c' |
    grep -vE '^[^:]*(_test\.cpp|_for_tests\.h):' || true)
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
[ "$status" = 0 ] && echo "includes: src/platform stands apart from src/app, src/core from both, each backend from the other; Windows interfaces on one kit"
exit "$status"

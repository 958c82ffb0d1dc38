#!/usr/bin/env bash
# Runs a Windows executable under Wine (64-bit) in a fresh prefix, on a private virtual display
# with its own session bus and PulseAudio daemon (null sink), every outside endpoint pointed at
# loopback. Stops everything it started, by process id, whatever happens.
#   run_under_wine.sh PROGRAM.exe [ARGS...]
#   run_under_wine.sh SCRIPT.sh [ARGS...]   (a test script that runs Windows programs itself
#                                            with "$WINELOADER", in the prefix made here)
# TWL_WINE_PREFIX_COPY=DIR: the prefix is a copy of the one kept in DIR by keep_wine_prefix.sh.
set -euo pipefail
program=$1
shift

wine=/usr/lib/wine/wine64
[ -x "$wine" ] || { echo "wine64 missing (Debian package wine64)" >&2; exit 1; }

here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/desktop.sh"
source "$here/../lib/pulse.sh"
root=$desktop_root
stop_all() {
  # The prefix's wineserver ends its Windows processes with it.
  WINEPREFIX=$root/prefix /usr/lib/wine/wineserver -k 2>/dev/null || true
  desktop_stop
}
trap stop_all EXIT

export WINEPREFIX=$root/prefix WINELOADER=$wine WINEDEBUG=-all WINEARCH=win64
# No Mono or Gecko installer dialogs in a fresh prefix: nothing here needs .NET or HTML.
export WINEDLLOVERRIDES="mscoree=;mshtml="
export HOME=$root/home
mkdir -p "$HOME"
desktop_folders
desktop_loopback_endpoints
desktop_display_start 1280x800x24 || exit 1
export DISPLAY=:$display_number
desktop_bus_start || exit 1

# A sound server with one null sink, so that the default playback device exists.
if command -v pulseaudio >/dev/null; then
  pulse_start twl_sink || true
fi

start=$(date +%s%N)
if [ -n "${TWL_WINE_PREFIX_COPY:-}" ] && [ -f "$TWL_WINE_PREFIX_COPY/home-path" ]; then
  # A copy of a prefix freshly made by this build's tests (keep_wine_prefix.sh): as fresh as a new
  # one, without the quarter of a minute each start-up of a prefix costs. Its user folders point at
  # the home it was made with: pointed at this one instead.
  cp -a "$TWL_WINE_PREFIX_COPY/prefix" "$WINEPREFIX"
  made_home=$(cat "$TWL_WINE_PREFIX_COPY/home-path")
  find "$WINEPREFIX/drive_c/users" -type l -lname "$made_home*" | while read -r link; do
    target=$(readlink "$link")
    ln -sfn "$HOME${target#"$made_home"}" "$link"
  done
  echo "wine: copy of a fresh prefix ready in $((($(date +%s%N) - start) / 1000000)) ms"
else
  "$wine" wineboot --init >"$root/wineboot.log" 2>&1
  WINEPREFIX=$root/prefix /usr/lib/wine/wineserver -w
  echo "wine: fresh prefix ready in $((($(date +%s%N) - start) / 1000000)) ms"
fi

# A hang ends here, so that the clean-up above still runs.
status=0
runner=("$wine")
[[ $program == *.sh ]] && runner=(bash)
timeout --kill-after=5 "${TWL_WINE_TIMEOUT:-180}" "${runner[@]}" "$program" "$@" || status=$?
[ "$status" = 124 ] && echo "wine: $program did not finish within ${TWL_WINE_TIMEOUT:-180} s" >&2
exit "$status"

#!/usr/bin/env bash
# Runs a Windows executable under Wine (64-bit) in a fresh prefix, on a private virtual display
# with its own session bus and PulseAudio daemon (null sink), every outside endpoint pointed at
# loopback. Stops everything it started, by process id, whatever happens.
#   run_under_wine.sh PROGRAM.exe [ARGS...]
#   run_under_wine.sh SCRIPT.sh [ARGS...]   (a test script that runs Windows programs itself
#                                            with "$WINELOADER", in the prefix made here)
set -euo pipefail
program=$1
shift

wine=/usr/lib/wine/wine64
[ -x "$wine" ] || { echo "wine64 missing (Debian package wine64)" >&2; exit 1; }

root=$(mktemp -d /tmp/twl-wine-XXXXXX)
chmod 700 "$root"
pids=()
stop_all() {
  local pid
  # The prefix's wineserver ends its Windows processes with it.
  WINEPREFIX=$root/prefix /usr/lib/wine/wineserver -k 2>/dev/null || true
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do
    for _ in $(seq 20); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  done
  rm -rf "$root"
}
trap stop_all EXIT

export WINEPREFIX=$root/prefix WINELOADER=$wine WINEDEBUG=-all WINEARCH=win64
# No Mono or Gecko installer dialogs in a fresh prefix: nothing here needs .NET or HTML.
export WINEDLLOVERRIDES="mscoree=;mshtml="
export XDG_RUNTIME_DIR=$root/runtime HOME=$root/home
mkdir -p "$XDG_RUNTIME_DIR" "$HOME"
chmod 700 "$XDG_RUNTIME_DIR"
export TWL_PROBE_ENDPOINT=127.0.0.1:9 TWL_ITUNES_URL=http://127.0.0.1:9
export TWL_NETEASE_URL=http://127.0.0.1:9 TWL_NETEASE_REFERER=http://127.0.0.1:9
export TWL_NETEASE_DEFAULT_COVER=http://127.0.0.1:9/cover.jpg TWL_DEEZER_URL=http://127.0.0.1:9
export TWL_RELEASE_URL=http://127.0.0.1:9/release

fifo=$root/displayfd
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$fifo" >"$root/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 10 number <"$fifo" || { echo "wine: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$number

bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
pids+=("$(sed -n 2p <<<"$bus")")

# A sound server with one null sink, so that the default playback device exists.
if command -v pulseaudio >/dev/null; then
  pulseaudio -D --exit-idle-time=-1 -n --load=module-native-protocol-unix \
    --load="module-null-sink sink_name=twl_sink" --log-target=file:"$root/pulse.log" &&
    for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  pulse_pid=$(cat "$XDG_RUNTIME_DIR/pulse/pid" 2>/dev/null || true)
  [ -n "$pulse_pid" ] && pids+=("$pulse_pid")
  pactl set-default-sink twl_sink 2>/dev/null || true
fi

start=$(date +%s%N)
"$wine" wineboot --init >"$root/wineboot.log" 2>&1
WINEPREFIX=$root/prefix /usr/lib/wine/wineserver -w
echo "wine: fresh prefix ready in $((($(date +%s%N) - start) / 1000000)) ms"

# A hang ends here, so that the clean-up above still runs.
status=0
runner=("$wine")
[[ $program == *.sh ]] && runner=(bash)
timeout --kill-after=5 "${TWL_WINE_TIMEOUT:-180}" "${runner[@]}" "$program" "$@" || status=$?
[ "$status" = 124 ] && echo "wine: $program did not finish within ${TWL_WINE_TIMEOUT:-180} s" >&2
exit "$status"

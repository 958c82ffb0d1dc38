#!/usr/bin/env bash
# Sets everything up, builds the pages and the release host, and launches the program. On a
# machine without a display it first starts a private desktop (virtual display, window manager,
# tray host, compositor, session bus), points every outside endpoint at loopback, and saves a
# screenshot once the windows are up.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
if [ -f ui/package.json ]; then
  (cd ui && npm run --silent build)
fi
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target tidewell  # the program only: no tests or benchmarks

if [ -n "${DISPLAY:-}" ]; then
  exec build/release/tidewell "$@"
fi

export TWL_ENV_COMPOSITOR=1
source tests/gui/desktop_env.sh
desktop_start
probe_listener_start  # a live latency probe on loopback: the island's dot stays green
xsetroot -solid '#5b6b7d'
echo "run: private desktop on DISPLAY=$DISPLAY, outside endpoints at 127.0.0.1 (probe $TWL_PROBE_ENDPOINT)"
build/release/tidewell "$@" &
pid=$!
desktop_pids+=("$pid")
for _ in $(seq 100); do
  id=$(xdotool search --onlyvisible --name '^TWL (控制台|Widget)$' 2>/dev/null | head -n 1 || true)
  [ -n "$id" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
sleep 2  # the pages paint
mkdir -p out
shot=$PWD/out/screenshot.png
import -window root "$shot" && echo "run: screenshot of the screen at $shot"
echo "run: the program runs (pid $pid); Ctrl+C ends it and the private desktop"
wait "$pid"

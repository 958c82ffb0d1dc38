#!/usr/bin/env bash
# Installs what running needs (scripts/setup.sh run), builds the pages and the program (preset
# `run`: no tests, no benchmarks) and launches it. On a machine without a display it first starts
# a private desktop (virtual display, window manager, tray host, compositor, session bus), points
# every outside endpoint at loopback, saves a screenshot once both windows have drawn, and stops
# everything it started when the program ends, on Ctrl+C and on its own errors.
#
# TWL_RUN_PROGRAM=path launches that build instead (no set-up, no build); TWL_RUN_SHOT=file
# saves the screenshot there instead of out/screenshot.png.
set -euo pipefail
cd "$(dirname "$0")/.."

program=${TWL_RUN_PROGRAM:-}
if [ -z "$program" ]; then
  scripts/setup.sh run
  source scripts/node.sh
  twl_use_node  # the Node.js set-up chose
  if [ -f ui/package.json ]; then
    (cd ui && npm run --silent build)
  fi
  cmake --preset run >/dev/null
  cmake --build --preset run -j "$(nproc)" --target tidewell
  program=build/run/tidewell
fi

if [ -n "${DISPLAY:-}" ]; then
  exec "$program" "$@"
fi

shot=${TWL_RUN_SHOT:-$PWD/out/screenshot.png}
export TWL_ENV_COMPOSITOR=1
source tests/lib/desktop.sh  # its EXIT trap stops what it starts
source tests/lib/x11.sh
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# settled: both windows are up, neither is one flat colour (a page not drawn yet), and what they
# show stayed the same over the last few looks but for a few pixels (the live figures change).
settle_dir=$desktop_root/settle
mkdir -p "$settle_dir"
settled_looks=0
settled() {
  local label id geometry area changed all=1
  import -window root "$settle_dir/screen.png" 2>/dev/null || return 1
  for label in panel island; do
    # The panel's title follows the program's language.
    id=$(xdotool search --onlyvisible --name "^TWL $([ $label = panel ] && echo '(控制台|Control Panel)' ||
      echo Widget)\$" 2>/dev/null | head -n 1) || true
    [ -n "$id" ] || { settled_looks=0; return 1; }
    geometry=$(geometry "$id" | awk '{print $3 "x" $4 "+" $1 "+" $2, $3 * $4}') || true
    area=${geometry#* }
    convert "$settle_dir/screen.png" -crop "${geometry% *}" +repage "$settle_dir/$label.png" ||
      return 1
    [ "$(convert "$settle_dir/$label.png" -colorspace Gray \
      -format '%[fx:standard_deviation>0.03?1:0]' info:)" = 1 ] || all=0
    changed=$area
    if [ -f "$settle_dir/$label.last.png" ]; then
      changed=$(compare -metric AE -fuzz 8% "$settle_dir/$label.png" "$settle_dir/$label.last.png" \
        null: 2>&1 >/dev/null | sed 's/[^0-9.].*//') || true
    fi
    [ "${changed%.*}" -le $((area / 100)) ] 2>/dev/null || all=0
    mv "$settle_dir/$label.png" "$settle_dir/$label.last.png"
  done
  if [ "$all" = 1 ]; then settled_looks=$((settled_looks + 1)); else settled_looks=0; fi
  [ "$settled_looks" -ge 3 ]
}

TWL_DESKTOP_LOCALE= desktop_start  # the program in the caller's own language
probe_listener_start  # a live latency probe on loopback: the island's dot stays green
xsetroot -solid '#5b6b7d'
echo "run: private desktop on DISPLAY=$DISPLAY, outside endpoints at 127.0.0.1 (probe $TWL_PROBE_ENDPOINT)"
"$program" "$@" &
pid=$!
desktop_pids+=("$pid")
shot_taken=0
for _ in $(seq 120); do  # a minute at most
  kill -0 "$pid" 2>/dev/null || break
  if settled; then
    mkdir -p "$(dirname "$shot")"
    cp "$settle_dir/screen.png" "$shot"
    echo "run: screenshot of the screen at $shot"
    shot_taken=1
    break
  fi
  sleep 0.4
done
[ "$shot_taken" = 1 ] || echo "run: no screenshot: the windows did not finish drawing" >&2
echo "run: the program runs (pid $pid); Ctrl+C ends it and the private desktop"
wait "$pid"

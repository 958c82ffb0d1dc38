#!/usr/bin/env bash
# Monitors and scaling with the real pages. At scale 2 (GDK_SCALE=2) the island rests at 300x68
# device pixels at the top centre. In a Wayland session with two outputs (Weston's X11 backend in
# Xvfb, the program on its XWayland) the program stays on X11, sees both monitors, and lives on
# when one output is removed (its output window closed). TWL_SHOT_DIR=folder keeps the
# screenshots.
set -u
here=$(cd "$(dirname "$0")" && pwd)
program=${TWL_PROGRAM:?path of tidewell}
source "$here/desktop_env.sh"
source "$here/checks.sh"
export TWL_ENV_SCREEN=1920x1080x24
desktop_start || exit 1
shots=${TWL_SHOT_DIR:-$desktop_root/shots}
mkdir -p "$shots"
unset TWL_UI_DIR
export TWL_DEV_CONSOLE=1

geometry() {  # "x y w h" of a window
  xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ {x=$NF}
    /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}
at() { [ "$(geometry "$widget")" = "$1" ]; }
monitor_count() { xrandr --listmonitors 2>/dev/null | sed -n 's/^Monitors: //p'; }

# ---- scale 2 on X11 ---------------------------------------------------------------------------
GDK_SCALE=2 start_program "$desktop_root/scaled.out"
widget=$(window_id "TWL Widget")
check "scale 2: island 300x68 at the top centre" wait_for 20 at "810 24 300 68"
sleep 1
import -window root -crop 700x140+610+0 "$shots/scale2.png" 2>/dev/null
kill "$program_pid"
wait_exit "$program_pid" 10 >/dev/null
desktop_stop
trap desktop_stop EXIT

# ---- a Wayland session with two outputs ---------------------------------------------------------
if ! command -v weston >/dev/null || ! command -v Xwayland >/dev/null; then
  echo "skip: the Wayland session needs the packages weston and xwayland"
  finish
fi
desktop_root=$(mktemp -d /tmp/twl-desktop-XXXXXX)
chmod 700 "$desktop_root"
export XDG_RUNTIME_DIR=$desktop_root/runtime XDG_CONFIG_HOME=$desktop_root/config
export XDG_DATA_HOME=$desktop_root/data XDG_CACHE_HOME=$desktop_root/cache
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
fifo=$desktop_root/displayfd
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 3900x1200x24 -nolisten tcp 3>"$fifo" >"$desktop_root/xvfb.log" 2>&1 &
desktop_pids+=($!)
read -r -t 10 outer <"$fifo" || { echo "Xvfb did not start"; exit 1; }
DISPLAY=:$outer weston --backend=x11-backend.so --output-count=2 --width=1920 --height=1080 \
  --use-pixman --xwayland --socket=twl-wayland --log="$desktop_root/weston.log" \
  >/dev/null 2>&1 &
desktop_pids+=($!)
inner=
for _ in $(seq 100); do
  inner=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$desktop_root/weston.log" \
    2>/dev/null)
  [ -n "$inner" ] && break
  sleep 0.2
done
[ -n "$inner" ] || { echo "weston did not start XWayland"; tail "$desktop_root/weston.log"; exit 1; }
export DISPLAY=$inner WAYLAND_DISPLAY=twl-wayland
check "XWayland shows two monitors" wait_for 30 output_is 2 monitor_count
bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || exit 1
export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
desktop_pids+=("$(sed -n 2p <<<"$bus")")

out=$desktop_root/wayland.out
start_program "$out"
widget=$(window_id "TWL Widget")
main=$(window_id "TWL 控制台")
# GDK_BACKEND=x11 holds in a Wayland session: the windows are X11 windows on XWayland. Weston's
# window manager places and sizes the island itself (it ignores an X11 client's later moves), so
# the island's place is not checked here.
check "island made on XWayland" test -n "$widget"
check "main panel shown through XWayland" wait_for 20 is_viewable "$main"
sleep 2
DISPLAY=:$outer import -window root "$shots/two-outputs.png" 2>/dev/null

# The second output's window in the outer display; closing it removes that output.
second=$(sed -n 's/.*x11 output .*window id \([0-9]*\).*/\1/p' "$desktop_root/weston.log" | sed -n 2p)
DISPLAY=:$outer python3 "$here/close_x11_window.py" "$second"
check "one monitor left" wait_for 10 output_is 1 monitor_count
sleep 1
check "the program lives on" kill -0 "$program_pid"
check "main panel still shown" is_viewable "$main"
finish

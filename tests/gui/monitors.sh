#!/usr/bin/env bash
# Monitors and scaling with the real pages. At scale 2 (GDK_SCALE=2) the island rests at 300x68
# device pixels at the top centre. In a Wayland session with two outputs (Weston's X11 backend in
# Xvfb, the program on its XWayland, which shows them as two RandR monitors) the island docks at
# the top centre of the primary output, a full-screen window on the other output leaves it on top
# while one on its own output does not, a drag takes it to the second output, where "重置位置"
# docks it at that output's top centre, and removing that output (closing its window) docks it
# again at the top centre of the first. TWL_SHOT_DIR=folder keeps the
# screenshots.
set -u
source "$(dirname "$0")/scenario.sh"
export TWL_ENV_SCREEN=1920x1080x24
desktop_start || exit 1
shots=${TWL_SHOT_DIR:-$desktop_root/shots}
mkdir -p "$shots"
unset TWL_UI_DIR
export TWL_DEV_CONSOLE=1

at() { [ "$(geometry "$widget")" = "$1" ]; }
monitor_count() { xrandr --listmonitors 2>/dev/null | sed -n 's/^Monitors: //p'; }

# ---- scale 2 on X11 ---------------------------------------------------------------------------
GDK_SCALE=2 start_program "$desktop_root/scaled.out"
widget=$(window_id "TWL Widget")
check "scale 2: island 300x68 at the top centre" wait_for 20 at "810 24 300 68"
wait_for 10 painted "$widget"
import -window root -crop 700x140+610+0 "$shots/scale2.png" 2>/dev/null
kill "$program_pid"
wait_exit "$program_pid" 10 >/dev/null
desktop_stop

# ---- a Wayland session with two outputs ---------------------------------------------------------
if ! command -v weston >/dev/null || ! command -v Xwayland >/dev/null; then
  echo "skip: the Wayland session needs the packages weston and xwayland"
  finish
fi
desktop_new_root
desktop_folders
desktop_display_start 3900x1200x24 || exit 1
outer=$display_number
DISPLAY=:$outer weston --backend=x11-backend.so --output-count=2 --width=1920 --height=1080 \
  --use-pixman --idle-time=0 --xwayland --socket=twl-wayland --log="$desktop_root/weston.log" \
  >/dev/null 2>&1 &
desktop_pids+=($!)
inner_display() {
  sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$desktop_root/weston.log" \
    2>/dev/null | grep .
}
inner=$(wait_for 20 inner_display >/dev/null && inner_display)
[ -n "$inner" ] || { echo "weston did not start XWayland"; tail "$desktop_root/weston.log"; exit 1; }
export DISPLAY=$inner WAYLAND_DISPLAY=twl-wayland XDG_SESSION_TYPE=wayland
check "XWayland shows two monitors" wait_for 30 output_is 2 monitor_count
desktop_bus_start || exit 1

out=$desktop_root/wayland.out
start_program "$out"
widget=$(window_id "TWL Widget")
main=$(window_id "TWL 控制台")
emit() { "$program" --dev-emit "$1" "$2"; }
is_override_redirect() { xwininfo -id "$1" 2>/dev/null | grep -q 'Override Redirect State: yes'; }
# "x y" of the island's top-left corner
corner() { geometry "$widget" | cut -d' ' -f1-2; }
# The X stacking order, topmost first: the first of the two windows' top-level ancestors.
toplevel() {
  local id=$1 parent
  while parent=$(xwininfo -id "$id" -children 2>/dev/null | awk '/Parent window id/ {print $4}') &&
    [ -n "$parent" ] && [ "$((parent))" != "$((root))" ]; do id=$parent; done
  printf '0x%x\n' "$id"
}
stacked_above() {  # stacked_above A B: A's top level is higher than B's
  local a b
  a=$(toplevel "$1")
  b=$(toplevel "$2")
  xwininfo -root -children | awk -v a="$a" -v b="$b" '$1 == a {print "a"; exit} $1 == b {exit}' |
    grep -q a
}
root=$(xwininfo -root | awk '/Window id:/ {print $4}')
full_screen_window() {  # full_screen_window TITLE X Y W H: an X11 window full screen on that monitor
  python3 "$here/fullscreen_x11_window.py" "$@" &
  desktop_pids+=($!)
}
covers() { [ "$(geometry "$2")" = "$1" ]; }  # covers "X Y W H" WINDOW

# GDK_BACKEND=x11 holds in a Wayland session: the windows are X11 windows on XWayland. Weston's
# window manager places a managed X11 window itself and ignores its moves, so there the island is
# override-redirect: placed, moved and raised by the program alone.
check "island made on XWayland, override-redirect" is_override_redirect "$widget"
check "main panel shown through XWayland" wait_for 20 is_viewable "$main"
check "docks at the top centre of the primary output" wait_for 20 at "885 12 150 34"
# The outputs are windows of the outer display, both at 0,0: side by side for the screenshot.
outputs=($(sed -n 's/.*x11 output .*window id \([0-9]*\).*/\1/p' "$desktop_root/weston.log"))
DISPLAY=:$outer xdotool windowmove "${outputs[1]}" 1920 0
DISPLAY=:$outer wait_for 10 output_is "1920 0 1920 1080" geometry "${outputs[1]}"
DISPLAY=:$outer wait_for 10 painted "${outputs[1]}"
DISPLAY=:$outer import -window root -crop 3840x1080+0+0 "$shots/two-outputs.png" 2>/dev/null

# ---- full screen: the program's raise, seen in the X stacking order -----------------------------
# Pinned, the island keeps itself on top each tick. Weston draws its full-screen layer over every
# X11 window whatever their X order: the X order is the program's decision, checked here. Each
# window is full screen from its first map, when Weston makes it the active one and raises it (it
# raises nothing when a shown window goes full screen later). Weston picks the output of such a
# window itself; as seen here, one covering the second output lands there, while the one for the
# first output needs _NET_WM_STATE too. Pointer clicks from xdotool reach XWayland only, never
# Weston, so they cannot make a window active here.
emit control-pin-taskbar '{"enabled":true}'
check "pinned: bottom left of the primary output" wait_for 10 at "10 1043 150 34"
full_screen_window "on the other output" 1920 0 1920 1080
other=$(window_id "on the other output")
check "a window full screen on the second output" wait_for 10 covers "1920 0 1920 1080" "$other"
check "  in front" wait_for 5 is_active "$other"
# Raised once more here, as its activation may race the island's own tick on a loaded machine.
xdotool windowraise "$other"
check "  leaves the island on top" wait_for 5 stacked_above "$widget" "$other"
full_screen_window "on the island's output" 0 0 1920 1080 --state
own=$(window_id "on the island's output")
check "a window full screen on the island's output" wait_for 10 covers "0 0 1920 1080" "$own"
check "  in front" wait_for 5 is_active "$own"
xdotool windowraise "$own"
check "  over the island" wait_for 5 stacked_above "$own" "$widget"
sleep 3  # what is checked: several ticks of the upkeep leave the island under it
check "  the island stays under it" stacked_above "$own" "$widget"
kill "${desktop_pids[@]: -2}" 2>/dev/null  # the two full-screen windows
emit control-pin-taskbar '{"enabled":false}'
check "unpinned: back at the top centre" wait_for 10 at "885 12 150 34"

# ---- a drag to the second output, then that output removed --------------------------------------
xdotool mousemove --sync 900 28 mousedown 1
for step in $(seq 20); do xdotool mousemove $((900 + step * 80)) $((28 + step * 15)); sleep 0.05; done
xdotool mouseup 1
on_second() { [ "$(geometry "$widget" | cut -d' ' -f1)" -ge 1920 ]; }
check "a drag takes the island onto the second output" wait_for 5 on_second
# "重置位置" (the menu's third item) docks it at the top centre of the output it is on.
point_at_island() {
  local x y w h
  read -r x y w h <<<"$(geometry "$widget")"
  xdotool mousemove --sync $((x + w / 2)) $((y + h / 2))
}
point_at_island
xdotool click 3
check "the island's menu on the second output" wait_for 15 popup_menu_shown
xdotool key Down Down Down Return
top_centre_of_second() {  # centred on x = 1920 + 1920 / 2, 12 px down, whatever its size
  local x y w h
  read -r x y w h <<<"$(geometry "$widget")"
  [ "$y" = 12 ] && [ $((2 * x + w - 5760)) -ge -1 ] && [ $((2 * x + w - 5760)) -le 1 ]
}
check "reset position: the top centre of the second output" wait_for 10 top_centre_of_second
# Its message "已重置位置" grows the island for a while; a drag waits for it to end.
check "  at rest there after its message" wait_for 15 at "2805 12 150 34"
DISPLAY=:$outer python3 "$here/close_x11_window.py" "${outputs[1]}"
check "one monitor left" wait_for 10 output_is 1 monitor_count
# Docked again by the reset: it docks again on the monitor it now sits on.
check "the docked island docks again at the remaining output's top centre" \
  wait_for 10 at "885 12 150 34"
check "the program lives on" kill -0 "$program_pid"
check "main panel still shown" is_viewable "$main"
finish

#!/usr/bin/env bash
# The island with the real embedded pages on a private desktop: where it docks (top centre,
# bottom left when pinned, also when the setting is stored before the start), a real drag and
# what stops it, the context menu and its close item, the resize chain a system message starts,
# and screenshots of its states with live figures.
# TWL_SHOT_DIR=folder keeps the cropped screenshots for a look by eye.
set -u
source "$(dirname "$0")/scenario.sh"
# An odd width puts the centred position on a half pixel: it must round up.
export TWL_ENV_SCREEN=1281x801x24
real_pages_desktop || exit 1

read -r screen_w screen_h <<<"$(screen_size)"
top_x=$(((screen_w - 150 + 1) / 2))  # (w - 150) / 2, halves up
top_centre="$top_x 12 150 34"
bottom_left="10 $((screen_h - 37)) 150 34"

at() { [ "$(geometry "$widget")" = "$1" ]; }
settled_at() { wait_for "$1" at "$2" && sleep 0.6 && at "$2"; }
emit() { "$program" --dev-emit "$1" "$2"; }
above_main() {  # the island is higher in the window manager's stacking order than main
  local list
  list=$(xprop -root _NET_CLIENT_LIST_STACKING | tr -d ',' | tr ' ' '\n' | grep '^0x')
  local i_main i_widget
  i_main=$(grep -n -i "^$(printf '0x%x' "$main")\$" <<<"$list" | cut -d: -f1)
  i_widget=$(grep -n -i "^$(printf '0x%x' "$widget")\$" <<<"$list" | cut -d: -f1)
  [ -n "$i_main" ] && [ -n "$i_widget" ] && [ "$i_widget" -gt "$i_main" ]
}

point_at_island() {
  local x y w h
  read -r x y w h <<<"$(geometry "$widget")"
  xdotool mousemove --sync $((x + w / 2)) $((y + h / 2))
  sleep 0.3
}
# drag DX DY: press on the capsule, move in ten steps, release; prints the window's travel.
drag() {
  local x0 y0 x1 y1 w h px py i
  read -r x0 y0 w h <<<"$(geometry "$widget")"
  px=$((x0 + w / 2)) py=$((y0 + h / 2))
  xdotool mousemove --sync "$px" "$py"
  sleep 0.3
  xdotool mousedown 1
  sleep 0.2
  for i in $(seq 10); do
    xdotool mousemove --sync $((px + $1 * i / 10)) $((py + $2 * i / 10))
    sleep 0.05
  done
  sleep 0.2
  xdotool mouseup 1
  sleep 0.5
  read -r x1 y1 w h <<<"$(geometry "$widget")"
  echo $((x1 - x0)) $((y1 - y0))
}
near() {  # near "DX DY" DX DY: within 12 px on each axis
  local a b
  read -r a b <<<"$1"
  [ $((a - $2)) -le 12 ] && [ $((a - $2)) -ge -12 ] && [ $((b - $3)) -le 12 ] && [ $((b - $3)) -ge -12 ]
}
# menu_choose N: right click on the capsule and choose the Nth enabled item.
menu_choose() {
  point_at_island
  xdotool click 3
  wait_for 15 popup_menu_shown || return 1  # a loaded machine can take seconds
  sleep 0.2
  for _ in $(seq "$1"); do xdotool key Down; done
  xdotool key Return
}
# menu_click_last: right click on the capsule and click the last item with the mouse.
menu_click_last() {
  local id x y w h
  point_at_island
  xdotool click 3
  wait_for 15 popup_menu_shown || return 1  # a loaded machine can take seconds
  sleep 0.3
  for id in $(xdotool search --onlyvisible --class tidewell 2>/dev/null); do
    xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_POPUP_MENU && break
  done
  read -r x y w h <<<"$(geometry "$id")"
  xdotool mousemove --sync $((x + w / 2)) $((y + h - h / 10)) sleep 0.2 click 1
}
# A toast resizes the island and covers it for gestures: wait until it is back at rest.
rest_at() { wait_for 8 at "$1" && sleep 0.8; }

shot() {  # shot NAME: the island and a margin around it, cropped from the whole screen
  local x y w h
  read -r x y w h <<<"$(geometry "$widget")"
  import -window root "$desktop_root/screen.png" 2>/dev/null &&
    convert "$desktop_root/screen.png" -crop "$((w + 40))x$((h + 40))+$((x - 20 < 0 ? 0 : x - 20))+$((y - 20 < 0 ? 0 : y - 20))" +repage "$shots/$1.png"
}
# The capsule painted something: dark pixels of its background and light pixels of its text.
painted() {
  local x y w h dark light
  read -r x y w h <<<"$(geometry "$widget")"
  import -window root "$desktop_root/screen.png" 2>/dev/null || return 1
  read -r dark light <<<"$(convert "$desktop_root/screen.png" -crop "${w}x${h}+${x}+${y}" +repage \
    -colorspace Gray -format '%[fx:mean<0.35?1:0] %[fx:maxima>0.85?1:0]' info:)"
  [ "$dark" = 1 ] && [ "$light" = 1 ]
}

# ---- a first start, nothing stored: top centre ---------------------------------------------
out=$desktop_root/run1.out
start_program "$out"
main=$(window_id "TWL 控制台") && widget=$(window_id "TWL Widget")
check "both windows exist" test -n "$main" -a -n "$widget"
check "island docks at the top centre" settled_at 15 "$top_centre"
check "island shown" is_viewable "$widget"
check "island above, skips taskbar" has_state "$widget" _NET_WM_STATE_ABOVE _NET_WM_STATE_SKIP_TASKBAR
# Main moved under the island and activated: the island stays above it.
xdotool windowmove --sync "$main" $((top_x - 200)) 0 windowactivate --sync "$main" 2>/dev/null
sleep 0.5
check "island above an active window over it" above_main
check "island painted" wait_for 10 painted
sleep 3  # for the screenshot only: two speed polls make the text a live figure
shot speed-top

# ---- the resize chain: a system message grows the island and it shrinks back ---------------
samples=$desktop_root/resize.samples
t0=$(date +%s%N)
emit system-event '"网络已连接"'
shot_taken=0
while true; do
  ms=$((($(date +%s%N) - t0) / 1000000))
  [ "$ms" -gt 5000 ] && break
  geo=$(geometry "$widget")
  echo "$ms $geo"
  if [ "$shot_taken" = 0 ] && [ "$ms" -gt 900 ] && [ "$geo" = "$((top_x - 55)) 12 260 42" ]; then
    shot toast
    shot_taken=1
  fi
  sleep 0.03
done >"$samples"
grown_ms=$(awk '$4 == 260 && $5 == 42 {print $1; exit}' "$samples")
back_ms=$(awk -v g="${grown_ms:-0}" '$1 > g && $4 == 150 && $5 == 34 {print $1; exit}' "$samples")
check "toast grows the island to 260x42 (${grown_ms:-never} ms)" test -n "$grown_ms"
check "grown within 1.5 s" test "${grown_ms:-9999}" -le 1500
# The toast shows for 2 s, then the host animates back in 0.4 s.
check "back to 150x34 about 2.2 s later (${back_ms:-never} ms)" \
  test "${back_ms:-0}" -ge 1900 -a "${back_ms:-0}" -le 3600
# The window manager applies a move-resize to its frame and the window in two steps, so one
# sample can catch them half done; only a drift seen in two samples in a row is a fault.
check "top centre fixed while resizing" awk -v c=$((top_x * 2 + 150)) \
  '{d = 2 * $2 + $4 - c; run = ($3 != 12 || d > 2 || d < -2) ? run + 1 : 0; if (run >= 2) bad = 1}
   END {exit bad}' "$samples"
check "at rest at the top centre again" settled_at 3 "$top_centre"

# ---- a display change while the island resizes -------------------------------------------------
# The running animation ends at once and the page docks the island again on the new screen; no
# frame left over puts it back at the old centre (the toast's grow and shrink both keep it there).
if xrandr --fb 1024x768 --dryrun >/dev/null 2>&1; then
  emit system-event '"网络已连接"'
  sleep 0.1
  xrandr --fb 1024x768
  check "display change mid-resize: at rest at the new top centre" \
    settled_at 10 "$(((1024 - 150) / 2)) 12 150 34"
  xrandr --fb "${screen_w}x${screen_h}"
  check "screen back: at the top centre again" settled_at 10 "$top_centre"
else
  echo "skip: this X server cannot change its screen size"
fi

# ---- dragging --------------------------------------------------------------------------------
travel=$(drag 120 70)
check "a real drag moves the island by the pointer's travel ($travel)" near "$travel" 120 70
moved=$(geometry "$widget")

check "menu pops up on a right click" menu_choose 4  # "锁定"
rest_at "$moved"
check "drag when locked: no move" test "$(drag 120 70)" = "0 0"
check "unlock through the menu" menu_choose 4  # "解锁 (当前已锁定)"
rest_at "$moved"
check "drag after unlocking moves again" near "$(drag -60 -40)" -60 -40

check "reset position through the menu" menu_choose 3  # "重置位置"
check "reset docks at the top centre" settled_at 10 "$top_centre"
rest_at "$top_centre"

# ---- pinned on the taskbar ---------------------------------------------------------------------
emit control-pin-taskbar '{"enabled":true}'
check "pinned: docks at the bottom left" settled_at 10 "$bottom_left"
check "pinned: shown" is_viewable "$widget"
shot pinned
check "drag when pinned: no move" test "$(drag 120 -70)" = "0 0"
emit system-event '"已接入电源"'
wait_for 3 output_is 260x42 client_size "$widget"  # grown
left_bottom() { geometry "$widget" | awk '{print $1, $2 + $4}'; }
check "pinned toast keeps the bottom-left corner ($(left_bottom), $(client_size "$widget"))" \
  output_is "10 $((screen_h - 3))" left_bottom
rest_at "$bottom_left"
emit control-pin-taskbar '{"enabled":false}'
check "unpinned: back at the top centre" settled_at 10 "$top_centre"

# ---- closing through the menu, showing again ---------------------------------------------------
check "menu pops up for close" menu_click_last  # "关闭", clicked
check "close hides the island" wait_for 5 not is_viewable "$widget"
# A monitor change docks a hidden island again without mapping it: an invisible window would
# take the clicks at the top centre.
emit monitors-changed null
sleep 1.5  # what is checked: the island stays unmapped after the change
check "a monitor change leaves a hidden island unmapped" not is_viewable "$widget"
emit control-island-visibility '{"show":true}'
check "shown again by the main panel's switch" wait_for 5 is_viewable "$widget"
check "shown again, still at the top centre" settled_at 5 "$top_centre"
check "painted again" wait_for 5 painted
shot shown-again

tray_quit; status=$?
check "quits ($status)" test "$status" = 0

# ---- the pinned setting stored before the start ------------------------------------------------
# A first run whose main page stores the setting as the main panel does.
TWL_UI_DIR=$here/pages_seed_pin start_program "$desktop_root/seed.out"
check "setting stored" wait_for 15 grep -q "TWLTEST seeded true" "$desktop_root/seed.out"
tray_quit; status=$?
check "seed run quits ($status)" test "$status" = 0

start_program "$desktop_root/run2.out"
widget=$(window_id "TWL Widget")
check "stored pin: docks at the bottom left at start" settled_at 15 "$bottom_left"
check "stored pin: shown" is_viewable "$widget"
check "stored pin: painted" wait_for 10 painted
emit control-pin-taskbar '{"enabled":false}'
check "stored pin: unpinned to the top centre" settled_at 10 "$top_centre"
tray_quit; status=$?
check "second run quits ($status)" test "$status" = 0

# ---- scale factor 2: both dockings and the resize chain in physical pixels ---------------------
GDK_SCALE=2 start_program "$desktop_root/run3.out"
widget=$(window_id "TWL Widget")
# At an integer scale the toolkit sees whole logical pixels: the odd screen is 1280x800 to it.
mon_w=$((screen_w / 2 * 2)) mon_h=$((screen_h / 2 * 2))
top_x2=$(((mon_w - 300) / 2))
check "scale 2, stored pin: 300x68 at the bottom left" settled_at 15 "20 $((mon_h - 74)) 300 68"
emit control-pin-taskbar '{"enabled":false}'
check "scale 2: 300x68 at the top centre" settled_at 10 "$top_x2 24 300 68"
emit system-event '"网络已连接"'
check "scale 2: toast grows to 520x84, top centre fixed" \
  wait_for 3 at "$(((mon_w - 520) / 2)) 24 520 84"
check "scale 2: back at rest" wait_for 5 at "$top_x2 24 300 68"
shot scale2
kill "$program_pid"
wait "$program_pid" 2>/dev/null

# ---- silent message mode stored before the start -----------------------------------------------
TWL_UI_DIR=$here/pages_seed_silent start_program "$desktop_root/seed2.out"
check "silent mode stored" wait_for 15 grep -q "TWLTEST seeded true" "$desktop_root/seed2.out"
tray_quit; status=$?
check "silent seed run quits ($status)" test "$status" = 0
start_program "$desktop_root/run4.out"
widget=$(window_id "TWL Widget")
# Every other start above docked and showed the island well within these 10 s.
check "stored silent mode: the island stays unmapped" not wait_for 10 is_viewable "$widget"
emit control-msg-mode '{"enabled":false}'
check "silent mode off: shown where it was placed" wait_for 5 is_viewable "$widget"
check "silent mode off: at the bottom left" settled_at 5 "$bottom_left"
tray_quit; status=$?
check "silent run quits ($status)" test "$status" = 0

finish

#!/usr/bin/env bash
# The settings flow on the installed program: theme, island colour, opacity, taskbar placement,
# silent mode and rotation changed in the main panel by real clicks take effect in the island and
# survive a restart. Rotation turns silent mode off, so it is switched on in a second run.
# Usage: settings.sh BUILD_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/environment.sh"
e2e_start "${1:?build folder}"
e2e_observed_pages
read -r screen_w screen_h <<<"$(xwininfo -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')"
bottom_left="10 $((screen_h - 37)) 150 34"
# x and bottom edge of the island: its size changes with the view, its docked corner does not
island_bottom_left() { geometry "$widget" | awk '{print $1, $2 + $4}'; }
stored_pair() { echo "$(stored "$1") $(stored "$2")"; }

# alpha_of PERCENT: the capsule's alpha for an opacity, two decimals as the page's style shows it
alpha_of() { awk -v p="$1" 'BEGIN {a = (p / 100) ^ (1 / 2.2); printf "%s", (a >= 1 ? 1 : sprintf("%.2f", a) + 0)}'; }
# island_white PERCENT: the island's background is white at that opacity
island_white() {
  local bg
  bg=$(seen "$out" island-background)
  awk -v bg="$bg" -v a="$(alpha_of "$1")" 'BEGIN {n = split(bg, p, /[(),]/)
    exit !(p[2] == 255 && p[3] == 255 && p[4] == 255 && (p[5] == "" ? 1 : sprintf("%.2f", p[5]) + 0) == a)}'
}
# choose_theme N: N entries down in the theme selector, by the keyboard after a click on it (the
# keys pick the entry in its popup, or in the focused selector when no popup opened)
choose_theme() {
  click_at "$main" "$out" at-theme
  sleep 1  # the selector's popup, when one opens, has no sign before the keys go to it
  for _ in $(seq "$1"); do xdotool key Down; sleep 0.2; done
  xdotool key Return
  sleep 0.5
}
views_rotate() {  # the island passes through the speed, music and hardware views
  local from
  from=$(($(wc -l <"$out") + 1))
  wait_for 20 bash -c "tail -n +$from '$out' | grep -a 'TWLTEST island-view' | sort -u | wc -l | grep -qx 3"
}
opened_settings() { click_at "$main" "$out" at-settings-button && wait_for 5 grep -q "TWLTEST at-rotation [0-9]" "$out"; }
closed_settings() { click_at "$main" "$out" at-settings-button && wait_for 5 grep -q "TWLTEST at-opacity [0-9]" "$out"; }

# ---- first run: change everything but rotation --------------------------------------------------
out=$desktop_root/run1.out
launch "$out"
main=$(window_id "TWL 控制台") && widget=$(window_id "TWL Widget")
check "panel laid out" wait_for 15 grep -q "TWLTEST at-opacity [0-9]" "$out"
check "island at rest" wait_for 10 size_is "$widget" 150x34

choose_theme 1
check "theme: dark chosen in the selector" wait_for 3 seen_is "$out" theme-mode dark
check "  the panel turns dark (#1e2021)" wait_for 3 output_is "yes rgb(30,32,33)" \
  seen_pair "$out" panel-dark panel-background
check "  stored" wait_for 5 stored_is twl_theme_mode dark

IFS=, read -r x0 x1 y <<<"$(seen "$out" at-opacity)"
read -r mx my _ <<<"$(geometry "$main")"
xdotool mousemove --sync $((mx + x0 + (x1 - x0) * 2 / 5)) $((my + y)) click 1
sleep 0.5
opacity=$(seen "$out" opacity-text | grep -o '[0-9]*%' | tr -d %)
check "opacity: a click on the slider sets about 40 % ($opacity %)" test "${opacity:-0}" -ge 30 -a "${opacity:-100}" -le 50
check "  stored" wait_for 5 stored_is twl_island_opacity "$opacity"

click_at "$main" "$out" at-pin
check "taskbar placement on" wait_for 3 seen_is "$out" pin 1
check "  the island docks at the bottom left" wait_for 8 output_is "$bottom_left" geometry "$widget"
check "  stored" wait_for 5 stored_is twl_pin_taskbar true

check "island settings view open" opened_settings
click_at "$main" "$out" at-white-capsule
check "island colour: light" wait_for 3 seen_is "$out" island-colour white
check "  the island turns white at $opacity %" wait_for 5 island_white "$opacity"
echo "     island background: $(seen "$out" island-background)"
check "  stored" wait_for 5 stored_is twl_island_theme white
sleep 0.5
shot run1-island "$widget"
shot run1-panel "$main" 0
shot run1-screen

click_at "$main" "$out" at-silent
check "silent mode on" wait_for 3 seen_is "$out" silent 1
check "  turns notifications on" seen_is "$out" notify 1
check "  the island hides" wait_for 5 seen_is "$out" island-displayed no
check "  the header says 已关闭" wait_for 5 seen_is "$out" badge 已关闭
check "  stored" wait_for 5 stored_is twl_msg_mode true
quit; status=$?
check "first run quits ($status)" test "$status" = 0

# ---- second run: all of it again; rotation on ------------------------------------------------
out=$desktop_root/run2.out
launch "$out"
main=$(window_id "TWL 控制台") && widget=$(window_id "TWL Widget")
check "run 2: panel laid out" wait_for 15 grep -q "TWLTEST at-opacity [0-9]" "$out"
check "run 2: dark theme" test "$(seen "$out" theme-mode) $(seen "$out" panel-dark)" = "dark yes"
check "run 2: opacity $opacity %" seen_is "$out" opacity-text "调节灵动岛的背景透明度 (${opacity}%)"
check "run 2: taskbar placement on" seen_is "$out" pin 1
check "run 2: silent: the island stays hidden" wait_for 5 seen_is "$out" island-displayed no
sleep 2  # what is checked: the island is still hidden two seconds later
check "  and stays hidden" seen_is "$out" island-displayed no
check "run 2: island settings view open" opened_settings
check "run 2: colour and switches kept" test "$(seen "$out" island-colour) $(seen "$out" silent) $(seen "$out" notify)" = "white 1 1"
click_at "$main" "$out" at-rotation
check "rotation on" wait_for 3 seen_is "$out" rotation 1
check "  turns silent mode off" wait_for 3 seen_is "$out" silent 0
check "  the island shows again" wait_for 5 seen_is "$out" island-displayed yes
check "  at the bottom left" wait_for 5 output_is "10 $((screen_h - 3))" island_bottom_left
check "  white at $opacity % ($(seen "$out" island-background))" island_white "$opacity"
check "  the island rotates through its three views" views_rotate
check "  stored" wait_for 5 output_is "true false" stored_pair twl_rotation_mode twl_msg_mode
shot run2-island "$widget"
quit; status=$?
check "second run quits ($status)" test "$status" = 0

# ---- third run: rotation kept ------------------------------------------------------------------
out=$desktop_root/run3.out
launch "$out"
main=$(window_id "TWL 控制台") && widget=$(window_id "TWL Widget")
check "run 3: panel laid out" wait_for 15 grep -q "TWLTEST at-opacity [0-9]" "$out"
check "run 3: island shown at the bottom left" \
  wait_for 15 output_is "10 $((screen_h - 3))" island_bottom_left
echo "     island: $(geometry "$widget")"
check "run 3: white at $opacity %" wait_for 5 island_white "$opacity"
check "run 3: still rotating" views_rotate
check "run 3: dark panel" seen_is "$out" panel-dark yes
shot run3-screen
quit; status=$?
check "third run quits ($status)" test "$status" = 0
check_stderr "$desktop_root"/run*.out
finish

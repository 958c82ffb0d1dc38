#!/usr/bin/env bash
# First start of the installed program with an empty store: the main panel shows the defaults,
# the island sits at the top centre in the speed view, and both show download and upload speeds
# that follow real traffic on a private link the program counts (without namespaces: the speeds
# are only seen at rest). Usage: first_start.sh BUILD_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/environment.sh"
e2e_start "${1:?build folder}"
e2e_link_start
e2e_observed_pages

# kbs TEXT: a speed text in KB/s
kbs() {
  awk -v t="$1" 'BEGIN { n = t + 0; if (t ~ /MB\/s/) n *= 1024; else if (t ~ / B\/s/) n /= 1024; print n }'
}
# kbs_between KEY LOW HIGH: the island's last speed text for KEY in KB/s within range
kbs_between() { awk -v n="$(kbs "$(seen "$out" "$1")")" -v lo="$2" -v hi="$3" 'BEGIN {exit !(n >= lo && n <= hi)}'; }
panel_between() {  # panel_between UP_LOW UP_HIGH DOWN_LOW DOWN_HIGH
  local both up down
  both=$(seen "$out" panel-speeds)
  up=${both%% / *} down=${both##* / }
  awk -v u="$(kbs "$up")" -v d="$(kbs "$down")" -v a="$1" -v b="$2" -v c="$3" -v e="$4" \
    'BEGIN {exit !(u >= a && u <= b && d >= c && d <= e)}'
}

out=$desktop_root/run.out
launch "$out"
main=$(window_id "TWL 控制台") && widget=$(window_id "TWL Widget")
check "both windows exist" test -n "$main" -a -n "$widget"
check "main panel shown" wait_for 15 is_viewable "$main"
check "island shown" wait_for 15 is_viewable "$widget"
read -r screen_w _ <<<"$(xwininfo -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')"
check "island at the top centre, 150x34" \
  wait_for 10 output_is "$(((screen_w - 150 + 1) / 2)) 12 150 34" geometry "$widget"
check "island in the speed view" wait_for 10 seen_is "$out" island-view speed
check "island black, glow off" test "$(seen "$out" island-background) $(seen "$out" glow)" = "rgb(0,0,0) off"

# The defaults of an empty store, as the panel shows them.
check "panel laid out" wait_for 10 grep -q "TWLTEST at-settings-button [0-9]" "$out"
check "light theme (#f8fafc)" test "$(seen "$out" panel-dark) $(seen "$out" panel-background)" = \
  "no rgb(248,250,252)"
check "theme selector: light" seen_is "$out" theme-mode light
check "opacity 100 %" seen_is "$out" opacity-text "调节灵动岛的背景透明度 (100%)"
check "taskbar placement and autostart off" test "$(seen "$out" pin) $(seen "$out" autostart)" = "0 0"
check "header: island on" wait_for 5 output_is "已开启 1" seen_pair "$out" badge island-switch
check "panel painted" wait_for 10 painted "$main"
shot first-start
shot first-start-panel "$main" 0
click_at "$main" "$out" at-settings-button
check "island settings view open" wait_for 5 grep -q "TWLTEST at-music [0-9]" "$out"
check "player NetEase, island black" test "$(seen "$out" player) $(seen "$out" island-colour)" = "netease black"
check "every island switch off" test "$(for k in music notify hardware silent rotation; do seen "$out" $k; done | tr -d '\n')" = 00000
sleep 0.5  # painted
shot first-start-island-settings "$main" 0
click_at "$main" "$out" at-settings-button

# Speeds that follow the traffic: 140 kB/s received and 60 kB/s sent (136.7 and 58.6 KB/s).
if [ "$link_ready" = 1 ]; then
  traffic on
  check "island: download speed of the traffic" wait_for 12 kbs_between speed-download 115 160
  check "island: upload speed of the traffic" wait_for 12 kbs_between speed-upload 45 75
  check "panel: upload / download of the traffic" wait_for 5 panel_between 45 75 115 160
  echo "     island: ⬇ $(seen "$out" speed-download) ⬆ $(seen "$out" speed-upload); panel: ⬆ / ⬇ $(seen "$out" panel-speeds)"
  shot traffic-island "$widget"
  shot traffic-panel "$main" 0
  traffic off
  check "island: download back to rest" wait_for 12 kbs_between speed-download 0 5
  check "panel: back to rest" wait_for 5 panel_between 0 5 0 5
  echo "     island: ⬇ $(seen "$out" speed-download); panel: ⬆ / ⬇ $(seen "$out" panel-speeds)"
else
  check "island: a speed text" wait_for 12 grep -q "TWLTEST speed-download [0-9.]* [KM]\?B/s" "$out"
fi

quit; status=$?
check "quits through 强制退出 ($status)" test "$status" = 0
check_stderr "$out"
finish

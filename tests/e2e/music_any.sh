#!/usr/bin/env bash
# Following any player on the installed program: a browser tab's player (a per-instance bus
# name no named choice matches) is ignored until "任意播放器" is chosen in the main panel; then
# the island shows its track and its buttons reach it; a second player that starts is followed,
# and when it stops the paused tab is followed again; a session without a title shows the idle
# line with its own name. Usage: music_any.sh BUILD_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/environment.sh"
e2e_start "${1:?build folder}"
e2e_observed_pages
tab=chromium.instance12345 tab_calls=$desktop_root/tab.calls
player_start_named "$tab" "$tab_calls" --identity Chromium --title "浪花一朵朵" --artist "海风" \
  --status Playing

out=$desktop_root/run.out
launch "$out"
main=$(window_id "TWL 控制台") && widget=$(window_id "TWL Widget")
check "panel laid out" wait_for 15 grep -q "TWLTEST at-settings-button [0-9]" "$out"
click_at "$main" "$out" at-settings-button
check "island settings view open" wait_for 5 grep -q "TWLTEST at-music [0-9]" "$out"
click_at "$main" "$out" at-music
check "music control switched on" wait_for 3 seen_is "$out" music 1
check "the default player does not follow the tab" \
  wait_for 6 seen_is "$out" line-text "未在播放歌曲 - 网易云音乐"

click_at "$main" "$out" at-any-capsule
check "任意播放器 chosen" wait_for 3 seen_is "$out" player any
check "and stored" wait_for 5 stored_is twl_target_player any
shot panel-any-player "$main" 0
check "the tab's track" wait_for 6 seen_is "$out" line-text "浪花一朵朵 - 海风"
check "playing" wait_for 3 seen_is "$out" playing yes

click_at "$widget" "$out" at-music
check "a click expands the island" wait_for 3 size_is "$widget" 320x115
sleep 0.8
for button in next play-pause; do click_at "$widget" "$out" "at-$button"; done
check "the buttons reached the tab ($(tr '\n' ' ' <"$tab_calls"))" \
  wait_for 3 output_is $'Next\nPlayPause' cat "$tab_calls"
check "paused: the island follows" wait_for 5 seen_is "$out" playing no
xdotool mousemove 600 600
check "leaving the capsule collapses it" wait_for 3 size_is "$widget" 260x42

# Another player starts: it is followed; it stops: the paused tab again.
other=strawberry other_calls=$desktop_root/other.calls
player_start_named "$other" "$other_calls" --identity Strawberry --title "远航" --artist "船长" \
  --status Paused
player_tell "$other" Play
check "the player that started is followed" wait_for 6 seen_is "$out" line-text "远航 - 船长"
player_tell "$other" Stop
check "it stopped: the paused tab again" wait_for 6 seen_is "$out" line-text "浪花一朵朵 - 海风"

# A session with nothing loaded yet: the idle line names it.
player_tell "$tab" Stop
idle=mpv.instance7 idle_calls=$desktop_root/idle.calls
player_start_named "$idle" "$idle_calls" --identity "mpv Media Player" --status Paused
check "the idle line names the session" \
  wait_for 6 seen_is "$out" line-text "未在播放歌曲 - mpv Media Player"
sleep 0.5
shot music-any-idle "$widget"

quit; status=$?
check "quits through 强制退出 ($status)" test "$status" = 0
check_stderr "$out"
finish

#!/usr/bin/env bash
# Music on the installed program: switched on in the main panel, the island shows the fake
# player's title and artist with the cover the loopback cover service finds (the player has
# none), its bars move with a tone played into the null sink and rest in silence, a click
# expands it and its buttons reach the player. Usage: music.sh BUILD_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/environment.sh"
e2e_start "${1:?build folder}"
e2e_observed_pages
player_start --title "潮汐之歌" --artist "海风乐队" --status Playing

# bars_moving: some bar above its resting height; bars_resting: all five at rest
bars_moving() { seen "$out" spectrum | tr ',' '\n' | awk '$1 > 0.5 {m = 1} END {exit !m}'; }
bars_resting() { seen_is "$out" spectrum 0.35,0.35,0.35,0.35,0.35; }
# magenta_in SHOT: the share of the loopback cover's magenta in a screenshot is above zero
magenta_in() {
  [ "$(convert "$shots/$1.png" -fuzz 12% -fill white -opaque '#ff00ff' -fill black +opaque white \
    -format '%[fx:mean>0.01?1:0]' info:)" = 1 ]
}

out=$desktop_root/run.out
launch "$out"
main=$(window_id "TWL 控制台") && widget=$(window_id "TWL Widget")
check "panel laid out" wait_for 15 grep -q "TWLTEST at-settings-button [0-9]" "$out"
check "island in the speed view" wait_for 10 seen_is "$out" island-view speed
click_at "$main" "$out" at-settings-button
check "island settings view open" wait_for 5 grep -q "TWLTEST at-music [0-9]" "$out"
click_at "$main" "$out" at-music
check "music control switched on" wait_for 3 seen_is "$out" music 1
check "and stored" wait_for 5 stored_is twl_music_ctrl true
check "island in the music view" wait_for 5 seen_is "$out" island-view music-ctl-box
check "island grows to 260x42" wait_for 5 size_is "$widget" 260x42
check "the player's title and artist" wait_for 6 seen_is "$out" line-text "潮汐之歌 - 海风乐队"
check "playing" wait_for 3 seen_is "$out" playing yes
check "the cover service was asked for the track" \
  wait_for 5 grep -q "^itunes GET /search?term=%E6%BD%AE%E6%B1%90%E4%B9%8B%E6%AD%8C" "$services_log"
check "the cover is the service's picture" wait_for 5 seen_is "$out" cover "$itunes_base/art/cover-300x300bb.png"
check "the picture loaded" wait_for 5 seen_is "$out" cover-loaded yes
check "first music switch-on turns the glow border on" test "$(seen "$out" glow)" = on
check "and stores it" wait_for 5 stored_is twl_glow_border true

check "bars at rest in silence" wait_for 5 bars_resting
tone_start 30
check "a tone moves the bars" wait_for 5 bars_moving
echo "     bars: $(seen "$out" spectrum)"
shows_magenta() { shot music-playing "$widget" >/dev/null && magenta_in music-playing; }
check "the magenta cover is on screen" wait_for 5 shows_magenta
echo "screenshot $shots/music-playing.png"
tone_stop
check "silence: bars back at rest" wait_for 5 bars_resting || echo "     bars: $(seen "$out" spectrum)"

# A click on the capsule expands the music view; its buttons reach the player.
click_at "$widget" "$out" at-music
check "a click expands the island to 320x115" wait_for 3 size_is "$widget" 320x115
sleep 0.8
shot music-expanded "$widget"
check "expanded: title and artist ($(seen "$out" track))" seen_is "$out" track "潮汐之歌 / 海风乐队"
for button in play-pause next prev; do
  click_at "$widget" "$out" "at-$button"
done
expected=$'PlayPause\nNext\nPrevious'
check "the three buttons reached the player ($(tr '\n' ' ' <"$player_calls"))" \
  wait_for 3 output_is "$expected" cat "$player_calls"
check "paused by the button: the island follows" wait_for 5 seen_is "$out" playing no
check "still expanded" size_is "$widget" 320x115
xdotool mousemove 600 600
check "leaving the capsule collapses it" wait_for 3 size_is "$widget" 260x42

quit; status=$?
check "quits through 强制退出 ($status)" test "$status" = 0
check_stderr "$out"
finish

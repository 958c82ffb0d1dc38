#!/usr/bin/env bash
# A start at logon (--autostart) on the installed program: the panel stays hidden and its page
# waits for the island's. The island's first music poll already follows the stored player (the
# panel, which tells the host too, has not started), and "打开设置" chosen from the island's menu
# half a second after the island shows brings up the panel within two seconds.
# Usage: logon_start.sh BUILD_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/environment.sh"
e2e_start "${1:?build folder}"

# Spotify stored as the player and music on, by a seed page run once.
TWL_UI_DIR=$here/pages_seed_logon TWL_DEV_CONSOLE=1 launch "$desktop_root/seed.out"
check "Spotify stored" wait_for 15 grep -q "TWLTEST seeded spotify" "$desktop_root/seed.out"
quit >/dev/null
unset TWL_UI_DIR TWL_DEV_CONSOLE
e2e_observed_pages

# Both playing: the default player's track shows only if the island asks for the default.
player_start --title "默认之歌" --artist "网易" --status Playing
player_start_named spotify "$desktop_root/spotify.calls" --identity Spotify --title "潮汐之歌" \
  --artist "海风乐队" --status Playing

now_ms() { date +%s%3N; }
# within MS COMMAND...: the command succeeds on a try started before MS milliseconds have passed
# (on a loaded machine a try itself may take a while); says after how long
within() {
  local start tried end
  start=$(now_ms)
  end=$((start + $1))
  shift
  while tried=$(now_ms) && [ "$tried" -lt "$end" ]; do
    "$@" && { echo "     (seen after $((tried - start)) ms)"; return 0; }
    sleep 0.05
  done
  return 1
}
# The first track the island showed (the idle line names the player, no track).
first_track() { sed -n 's/.*TWLTEST line-text //p' "$out" | grep -v -e '^未在播放歌曲' -e '^-$' | head -n 1; }

# ---- the first music poll ----------------------------------------------------------------------
out=$desktop_root/first-poll.out
launch "$out" --autostart
main=$(window_id "TWL 控制台") && widget=$(window_id "TWL Widget")
check "the island shows" wait_for 15 is_viewable "$widget"
check "the panel stays hidden" not is_viewable "$main"
has_track() { [ -n "$(first_track)" ]; }
check "the island shows a track" wait_for 10 has_track
check "  the stored player's, from the first poll ($(first_track))" \
  test "$(first_track)" = "潮汐之歌 - 海风乐队"
quit >/dev/null

# ---- "打开设置" in the first second --------------------------------------------------------------
out=$desktop_root/open-settings.out
launch "$out" --autostart
main=$(window_id "TWL 控制台") && widget=$(window_id "TWL Widget")
check "the island shows" wait_for 15 is_viewable "$widget"
shown=$(now_ms)
read -r x y w h <<<"$(geometry "$widget")"
xdotool mousemove --sync $((x + w / 2)) $((y + h / 2))
while [ "$(now_ms)" -lt $((shown + 500)) ]; do sleep 0.02; done
xdotool click 3
check "the island's menu pops up" wait_for 10 popup_menu_shown
xdotool key Down Return  # the first item: "打开设置"
echo "     (chosen $(($(now_ms) - shown)) ms after the island showed)"
check "the panel shows within 2 s" within 2000 is_viewable "$main"
check "  on its island settings" wait_for 10 seen_is "$out" island-settings-open true
check "  painted" wait_for 10 painted "$main"
shot open-settings-at-logon "$main" 0
quit; status=$?
check "quits through 强制退出 ($status)" test "$status" = 0
check_stderr "$desktop_root"/first-poll.out "$out"
finish

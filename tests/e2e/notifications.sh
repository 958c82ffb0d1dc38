#!/usr/bin/env bash
# Notifications on the installed program: switched on in the main panel, a notify-send after the
# island's first look shows in the island for 5 s with its texts and the icon its app name
# picks, once; the desktop's notification daemon still receives every one.
# Usage: notifications.sh BUILD_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/environment.sh"
e2e_start "${1:?build folder}"
e2e_observed_pages

out=$desktop_root/run.out
launch "$out"
main=$(window_id "TWL 控制台") && widget=$(window_id "TWL Widget")
check "panel laid out" wait_for 15 grep -q "TWLTEST at-settings-button [0-9]" "$out"
check "island at rest" wait_for 10 size_is "$widget" 150x34
notify-send -a Chat "Before switching on" "never shown"
click_at "$main" "$out" at-settings-button
check "island settings view open" wait_for 5 grep -q "TWLTEST at-notify [0-9]" "$out"
click_at "$main" "$out" at-notify
check "notifications switched on" wait_for 3 seen_is "$out" notify 1
check "and stored" wait_for 5 stored_is twl_msg_notify true
sleep 3  # the island's first look, the baseline (nothing outside the page shows it)

# watch SECONDS: "ms WxH" of the island every 0.1 s into $sizes
sizes=$desktop_root/sizes
watch_sizes() {
  local t0 end=$((SECONDS + $1))
  t0=$(date +%s%N)
  : >"$sizes"
  while [ "$SECONDS" -lt "$end" ]; do
    echo "$((($(date +%s%N) - t0) / 1000000)) $(geometry "$widget" | awk '{print $3 "x" $4}')" >>"$sizes"
    sleep 0.1
  done
}
# "runs first back": how many times the island reached the notification size, when it first
# left its rest size and when it was back at rest after that (ms).
shown_span() { awk '$2 == "360x65" && prev != "360x65" {runs++} {prev = $2}
  $2 != "150x34" && !first {first = $1} first && !back && $2 == "150x34" {back = $1}
  END {print runs + 0, first + 0, back + 0}' "$sizes"; }

# App name, summary, body; what the island shows ("-": nothing, the host drops chat-client
# texts); the icon's colours (the Mail and QQ icons, chosen by the app name).
cases=(
  "Mail^Anna^<b>Lunch</b> at 12 &amp; a walk^Anna | Mail | Lunch at 12 & a walk^#3d8bfd"
  "QQ^QQ^^新通知 | QQ | 收到一条新通知^#1aa7ec"
  "Chat^微信群^three new messages^-^"
)
for case in "${cases[@]}"; do
  IFS='^' read -r app summary body shown icon <<<"$case"
  watch_sizes 10 &
  watcher=$!
  notify-send -a "$app" "$summary" "$body"
  if [ "$shown" = - ]; then
    wait "$watcher"
    check "$app: \"$summary\" never shows" test "$(shown_span)" = "0 0 0"
    continue
  fi
  check "$app: the island grows to 360x65" wait_for 6 size_is "$widget" 360x65
  check "$app: texts" wait_for 3 seen_is "$out" notification "$shown"
  echo "     $(seen "$out" notification)"
  check "$app: icon by the app name ($(seen "$out" notification-icon))" seen_is "$out" notification-icon "$icon"
  sleep 0.6
  shot "notification-$app" "$widget"
  wait "$watcher"
  read -r runs first back <<<"$(shown_span)"
  # The page shows it for 5 s from its resize request; the window follows once the host's
  # animation starts (later on a loaded machine) and takes 0.4 s to shrink back.
  check "$app: shown once ($runs), for about 5 s (from $first to $back ms)" \
    test "$runs" = 1 -a $((back - first)) -ge 4000 -a $((back - first)) -le 6400
  check "$app: back at rest" size_is "$widget" 150x34
done
check "the daemon received every one" \
  test "$(cat "$notifications_received")" = $'Before switching on\nAnna\nQQ\n微信群'
check "the one before switching on never showed" not grep -q "TWLTEST notification Before" "$out"

quit; status=$?
check "quits through 强制退出 ($status)" test "$status" = 0
check_stderr "$out"
finish

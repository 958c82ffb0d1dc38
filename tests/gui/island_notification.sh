#!/usr/bin/env bash
# The island with the real pages and notifications switched on, on a private desktop with a
# stand-in notification daemon: a notify-send before the island's first look is never shown,
# the next one is shown once, at the notification size, with its texts painted.
# TWL_SHOT_DIR=folder keeps a screenshot of it for a look by eye.
set -u
source "$(dirname "$0")/scenario.sh"
real_pages_desktop || exit 1

/usr/bin/python3 "$here/../notification_daemon.py" "$desktop_root/received" &
desktop_pids+=($!)
# Asked of the bus, not of the name: a call to the name could start an installed daemon instead.
check "stand-in notification daemon" wait_for 10 bus_name_owned org.freedesktop.Notifications

TWL_UI_DIR=$here/pages_seed_notify start_program "$desktop_root/seed.out"
check "notifications switched on" wait_for 15 grep -q "TWLTEST seeded true" "$desktop_root/seed.out"
kill "$program_pid"
wait "$program_pid" 2>/dev/null

start_program "$desktop_root/run.out"
widget=$(window_id "TWL Widget")
island_size() { client_size "$widget" | tr x ' '; }
# watch SECONDS: the island's size every 0.2 s, one a line, in $desktop_root/sizes
watch_sizes() {
  : >"$desktop_root/sizes"
  local end=$((SECONDS + $1))
  while [ "$SECONDS" -lt "$end" ]; do
    island_size >>"$desktop_root/sizes"
    sleep 0.2
  done
}
# How many times the island grew to the notification size.
expansions() { uniq "$desktop_root/sizes" | grep -c '^360 65$'; }
sized() { [ "$(island_size)" = "$1 $2" ]; }
check "island at rest" wait_for 15 sized 150 34
sleep 3  # past the first poll, which sees an empty store (nothing outside the page shows it)

notify-send -a Chat "Before the first look" "never shown"
watch_sizes 6
check "the baseline is not shown" test "$(expansions)" = 0

notify-send -a Mail -h string:desktop-entry:org.example.Mail "Anna" "<b>Lunch</b> at 12 &amp; a walk"
check "the next one expands the island" wait_for 6 sized 360 65
# Dark capsule and white text (the status dot is not that light); the texts fade in.
texts_painted() {
  local dark light
  import -window root "$desktop_root/screen.png" 2>/dev/null || return 1
  convert "$desktop_root/screen.png" -crop 400x105+$(((1280 - 400) / 2))+0 +repage \
    "$shots/notification.png"
  read -r dark light <<<"$(convert "$shots/notification.png" -crop 360x65+20+12 +repage \
    -colorspace Gray -format '%[fx:mean<0.35?1:0] %[fx:maxima>0.85?1:0]' info:)"
  [ "$dark $light" = "1 1" ]
}
check "its texts painted" wait_for 4 texts_painted
watch_sizes 12
check "shown once, then back at rest" test "$(expansions) $(tail -n 1 "$desktop_root/sizes")" = "1 150 34"
check "the daemon received both" test "$(cat "$desktop_root/received")" = $'Before the first look\nAnna'
finish

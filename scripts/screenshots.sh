#!/usr/bin/env bash
# Makes the README's pictures (docs/screenshots/*.png) from the real program on a private desktop:
# the island at rest, the music view, a notification, the main panel in both themes and the
# statistics card. The desktop, sound server, notification daemon, fake media player and cover
# and release services are the end-to-end tests' (tests/e2e/environment.sh): everything runs
# on this machine, every outside endpoint at 127.0.0.1.
# Usage: scripts/screenshots.sh [BUILD_DIR]   (default build/debug; built here if needed)
set -u
cd "$(dirname "$0")/.."
build=${1:-build/debug}
docs=$PWD/docs/screenshots
source scripts/node.sh
twl_use_node || { echo "screenshots: no Node.js the pages accept: run scripts/setup.sh" >&2; exit 1; }
(cd ui && npm run --silent build) >/dev/null || { echo "screenshots: the pages do not build" >&2; exit 1; }
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake --preset debug >/dev/null || exit 1
fi
cmake --build "$build" --target tidewell twl-invoke twl_package_docs >/dev/null || exit 1

export TWL_SHOT_DIR=$(mktemp -d /tmp/twl-screenshots-XXXXXX)
source tests/e2e/environment.sh
trap 'desktop_stop; rm -rf "$TWL_SHOT_DIR"' EXIT
e2e_start "$build"

# keep NAME WINDOW MARGIN: the window (and a margin of desktop around it) into docs/, small
keep() {
  shot "$1" "$2" "$3" >/dev/null || return 1
  convert "$shots/$1.png" -strip -define png:compression-level=9 "$docs/$1.png"
  echo "screenshots: docs/screenshots/$1.png ($(identify -format '%wx%h' "$docs/$1.png"))"
}
# settled WINDOW [PERCENT]: drawn and unchanged over two looks a second apart but for at most
# PERCENT of its pixels (default 1: the live figures; the small island's figures take more)
settled() {
  local a=$desktop_root/settle-a.png b=$desktop_root/settle-b.png x y w h changed
  read -r x y w h <<<"$(geometry "$1")"
  import -window root "$desktop_root/settle.png" 2>/dev/null
  convert "$desktop_root/settle.png" -crop "${w}x${h}+${x}+${y}" +repage "$a"
  sleep 1
  import -window root "$desktop_root/settle.png" 2>/dev/null
  convert "$desktop_root/settle.png" -crop "${w}x${h}+${x}+${y}" +repage "$b"
  changed=$(compare -metric AE -fuzz 8% "$a" "$b" null: 2>&1 | sed 's/[^0-9.].*//')
  painted "$1" && [ "${changed%.*}" -le $((w * h * ${2:-1} / 100)) ]
}
fail() {
  echo "screenshots: $1" >&2
  [ -z "${out:-}" ] || grep -av 'TWLTEST at-' "$out" | tail -n 15 >&2
  exit 1
}

# A week of traffic for the statistics card, stored by a seed page run once.
TWL_UI_DIR=$PWD/scripts/screenshots_seed TWL_DEV_CONSOLE=1 launch "$desktop_root/seed.out"
wait_for 15 grep -q "TWLTEST seeded 7" "$desktop_root/seed.out" || fail "the seed page did not run"
quit >/dev/null
e2e_observed_pages
mkdir -p "$docs"

out=$desktop_root/run.out
launch "$out"
main=$(window_id "TWL 控制台") && widget=$(window_id "TWL Widget") || fail "no windows"
wait_for 20 grep -q "TWLTEST at-settings-button [0-9]" "$out" || fail "the panel did not lay out"
wait_for 10 size_is "$widget" 150x34 || fail "the island is not at rest"
wait_for 20 grep -aqE "TWLTEST speed-(download|upload) [0-9.]+ ?[KMG]?B/s" "$out" ||
  fail "the island shows no speed"
sleep 1
wait_for 10 settled "$widget" 10 && wait_for 10 settled "$main" || fail "the windows do not settle"
keep island "$widget" 16
keep panel-light "$main" 0

# The statistics card, then back.
for _ in 1 2 3; do
  click_at "$main" "$out" at-stats-button
  wait_for 2 seen_is "$out" card stats && break
done
seen_is "$out" card stats || fail "the statistics card did not open"
sleep 1
wait_for 10 settled "$main"
keep stats "$main" 0
click_at "$main" "$out" at-stats-button
sleep 1

# The dark theme, from the selector.
click_at "$main" "$out" at-theme
sleep 1
xdotool key Down
sleep 0.2
xdotool key Return
wait_for 5 seen_is "$out" theme-mode dark || fail "the dark theme was not chosen"
sleep 1
wait_for 10 settled "$main"
keep panel-dark "$main" 0

# A notification. One from before switching on sets the island's baseline, as in daily use.
notify-send -a Chat "earlier" "before switching on"
click_at "$main" "$out" at-settings-button
wait_for 5 grep -q "TWLTEST at-notify [0-9]" "$out" || fail "the island settings did not open"
click_at "$main" "$out" at-notify
wait_for 3 seen_is "$out" notify 1 || fail "notifications were not switched on"
sleep 3 # the island's first look: the baseline
notify-send -a Mail "李华" "明天下午三点在三楼会议室开会"
wait_for 10 size_is "$widget" 360x65 || fail "the notification did not show"
sleep 0.8
keep notification "$widget" 16

wait_for 10 size_is "$widget" 150x34 || fail "the notification did not end"

# Music: a player with a cover of its own, a tone for the bars.
cover=$desktop_root/cover.png
convert -size 300x300 gradient:'#0f766e-#1e3a8a' \
  \( -size 300x300 xc:none -fill '#ffffff55' -draw 'circle 150,150 150,60' \) -composite "$cover"
player_start --title "潮汐之歌" --artist "海风乐队" --status Playing --art-url "file://$cover"
click_at "$main" "$out" at-music
wait_for 8 seen_is "$out" line-text "潮汐之歌 - 海风乐队" || fail "the island does not show the track"
wait_for 5 seen_is "$out" cover-loaded yes
tone_start 20
sleep 2
wait_for 10 settled "$widget" 10
keep music "$widget" 16
tone_stop

quit >/dev/null
ls -l "$docs"

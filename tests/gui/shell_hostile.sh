#!/usr/bin/env bash
# The program against a hostile page on a private desktop: malformed message envelopes, names and
# arguments get rejections and the program keeps running; window sizes and positions stay within
# the rule of docs/bridge.md; popup menus leave no window behind; a start prints no toolkit
# warning.
set -u
source "$(dirname "$0")/scenario.sh"
desktop_start || exit 1
export TWL_UI_DIR=$here/hostile_pages TWL_DEV_CONSOLE=1
out=$desktop_root/run.out

start_program "$out"
main=$(window_id "TWL 控制台") && widget=$(window_id "TWL Widget")
check "both windows exist" test -n "$main" -a -n "$widget"

# Every malformed envelope is answered with a rejection, and the program lives on.
count=19
check "all envelopes answered" wait_for 20 grep -q "TWLTEST main envelopes-done $count" "$out"
rejected=$(grep -c 'TWLTEST main envelope [0-9]* {"ok":false,"error":"malformed message: ' "$out")
check "every malformed envelope rejected ($rejected of $count)" test "$rejected" = "$count"
check "kind 1 rejected by name" grep -qF 'TWLTEST main envelope 0 {"ok":false,"error":"malformed message: `kind` must be \"invoke\" or \"emit\""}' "$out"
check "a non-text message rejected" grep -qF 'TWLTEST main envelope 16 {"ok":false,"error":"malformed message: not text"}' "$out"
check "still answering afterwards" wait_for 20 grep -qF 'TWLTEST main alive ok "2.3.9"' "$out"
check "program still runs" kill -0 "$program_pid"
check "no abort in the output" not grep -q "terminate called" "$out"

# Names are quoted and escaped, long ones cut; arguments are an object or nothing; our own words
# for unreadable JSON.
check "unknown name escaped" grep -qF 'TWLTEST main escaped-name err command `\x1b]0;owned\x07\x1b[2J\x0a` not found' "$out"
length=$(sed -n 's/.*TWLTEST main long-name //p' "$out")
check "10 MB name gives a short error ($length)" test "${length:-999}" -lt 120
check "facility refuses array arguments" grep -qF 'TWLTEST main array-args-facility err invalid args for command `window_list`: expected an object of arguments, found an array' "$out"
check "command refuses array arguments" grep -qF 'TWLTEST main array-args-command err invalid args for command `get_network_stats`: expected an object of arguments, found an array' "$out"
check "unreadable JSON in our own words" grep -qF 'TWLTEST main bad-json {"ok":false,"error":"malformed message: invalid JSON at byte 47"}' "$out"

# Size and position edge values on the island window (undecorated: the window manager leaves
# it as asked). The screen is 1280x800.
"$program" --dev-emit test-bounds '[
  ["window_show", {}],
  ["window_set_size", {"width": 70000, "height": 40}],
  ["window_set_size", {"width": 65536, "height": 65536}],
  ["window_set_size", {"width": 20000, "height": 20000}],
  ["window_set_size", {"width": 0, "height": 40}],
  ["window_set_size", {"width": "300", "height": 40}],
  ["window_set_size", {"width": 300, "height": 40}],
  ["window_set_position", {"x": 70000, "y": -70000}],
  ["window_set_position", {"x": 100, "y": null}],
  ["window_set_position", {"x": -100, "y": 50}]]'
check "bounds cases answered" wait_for 10 grep -q "TWLTEST main bounds-done" "$out"
bounds() { grep -F "TWLTEST main bounds $1" "$out"; }
check "70000 wide cut to the screen" \
  grep -qF 'ok null inner ok {"width":1280,"height":40}' <<<"$(bounds 'window_set_size {"width":70000,')"
check "65536 cut to the screen" \
  grep -qF 'ok null inner ok {"width":1280,"height":800}' <<<"$(bounds 'window_set_size {"width":65536,')"
check "20000 x 20000 cut to the screen" \
  grep -qF 'ok null inner ok {"width":1280,"height":800}' <<<"$(bounds 'window_set_size {"width":20000,')"
check "empty size refused" grep -qF 'err invalid args for `window_set_size`: empty size' <<<"$(bounds 'window_set_size {"width":0,')"
check "text size refused" grep -qF 'err invalid args `width` for `window_set_size`: expected a number' <<<"$(bounds 'window_set_size {"width":"300",')"
check "300 x 40 as asked" grep -qF 'ok null inner ok {"width":300,"height":40}' <<<"$(bounds 'window_set_size {"width":300,')"
check "X window 300x40" wait_for 5 output_is 300x40 client_size "$widget"
check "no-number position refused" grep -qF 'err invalid args `y` for `window_set_position`: expected a number' <<<"$(bounds 'window_set_position {"x":100,')"
position() { geometry "$widget" | awk '{print $1 "," $2}'; }
check "last position as asked" wait_for 5 output_is -100,50 position

# Popup menus: each one closed leaves no window behind.
windows() { xwininfo -root -tree | grep -c '^ *0x'; }
before=$(windows)
menus=50
"$program" --dev-emit test-menus "$menus"
for i in $(seq "$menus"); do
  wait_for 5 popup_menu_shown || break
  xdotool key Escape
  wait_for 5 grep -q "TWLTEST main menu $((i - 1)) ok null" "$out" || break
done
check "$menus menus answered" wait_for 5 grep -q "TWLTEST main menus-done" "$out"
sleep 0.5
after=$(windows)
check "window count unchanged after $menus menus ($before -> $after)" test "$after" -le "$before"

check "program still runs at the end" kill -0 "$program_pid"
check "no toolkit warnings at start or since" not grep -E "CRITICAL|WARNING" "$out"
[ "$failures" = 0 ] || grep -v TWLTEST "$out" | cut -c1-300
finish

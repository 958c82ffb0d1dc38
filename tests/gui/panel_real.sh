#!/usr/bin/env bash
# The main panel in the real program on a private desktop: its switches reach the island, and the
# traffic statistics it keeps survive a restart and "强制退出" (at most the four samples since the
# last save are lost). Traffic comes from a veth pair whose far end sits in a network namespace
# of this test; a stand-in /sys/class/net in the program's own mount namespace gives the near
# end a hardware device, so the program counts it like a network card. Without the right to make
# namespaces (not root, or a container that forbids it) only the switches are checked.
set -u
source "$(dirname "$0")/scenario.sh"
pages=$here/../../ui/dist
[ -f "$pages/index.html" ] || { echo "FAIL the pages are not built (ui/dist)"; exit 1; }
source "$here/private_link.sh"
private_net=1
if ! private_link_possible; then
  echo "note: no private network and mount namespace here: the statistics checks are skipped"
  private_net=0
fi
desktop_start || exit 1
probe_listener_start || exit 1
export TWL_DEV_CONSOLE=1

# The real pages with the observer loaded before the page script.
export TWL_UI_DIR=$desktop_root/pages
cp -r "$pages" "$TWL_UI_DIR"
cp "$here/panel_observer/observe.js" "$TWL_UI_DIR/twl-observe.js"
sed -i 's|<head>|<head><script src="./twl-observe.js"></script>|' "$TWL_UI_DIR/index.html"

# ---- a release service on loopback -------------------------------------------------------------
release_log=$desktop_root/release.log
: >"$release_log"
release_mode=$desktop_root/release.mode  # how the service answers (panel_release.py)
python3 "$here/panel_release.py" "$release_log" "$release_mode" >"$desktop_root/release.port" &
desktop_pids+=("$!")
wait_for 10 test -s "$desktop_root/release.port" || { echo "FAIL release service"; exit 1; }
export TWL_RELEASE_URL=http://127.0.0.1:$(cat "$desktop_root/release.port")/repos/latest

# ---- the private link ----------------------------------------------------------------------------
if [ "$private_net" = 1 ]; then
  private_link_start twlp || { echo "FAIL veth pair"; exit 1; }
fi

start() {  # start OUTPUT: the program in its own mount namespace with the stand-in interface list
  local out=$1
  if [ "$private_net" = 0 ]; then
    "$program" >"$out" 2>&1 &
    program_pid=$!
    desktop_pids+=("$program_pid")
    return
  fi
  run_in_link_view "$program" >"$out" 2>&1 &
  program_pid=$!
  desktop_pids+=("$program_pid")
}
logged() { sed -n "s/.*TWLTEST $2 //p" "$1" | tail -n 1; }
click_panel() {  # click_panel OUTPUT KEY: a real click on the control the observer located
  local at x y w h
  at=$(logged "$1" "$2")
  [ -n "$at" ] && [ "$at" != - ] || return 1
  read -r x y w h <<<"$(geometry "$main")"
  pointer_click $((x + ${at%,*})) $((y + ${at#*,})) || return 1
  sleep 0.3
}
# day_total OUTPUT [which]: the sum of up + down over the days of the last (or first) stats seen
day_total() {
  local text
  if [ "${2:-last}" = first ]; then
    text=$(sed -n 's/.*TWLTEST stats //p' "$1" | head -n 1)
  else
    text=$(logged "$1" stats)
  fi
  python3 -c 'import json,sys
t=sys.argv[1]
d=json.loads(t) if t not in ("", "none") else {}
print(sum(v["up"]+v["down"] for v in d.values()))' "$text"
}
# stored_total: up + down over the days of the statistics in the webview's store on disk
stored_total() {
  python3 - "$XDG_DATA_HOME/app.tidewell.island/webview/localstorage/twl_localhost_0.localstorage" <<'PY'
import json, sqlite3, sys
row = sqlite3.connect(sys.argv[1]).execute(
    "SELECT value FROM ItemTable WHERE key = 'twl_traffic_stats'").fetchone()
stats = json.loads(bytes(row[0]).decode("utf-16-le")) if row else {}
print(sum(v["up"] + v["down"] for v in stats.values()))
PY
}
link_bytes() { ip -s -j link show "$link" | python3 -c 'import json,sys; s=json.load(sys.stdin)[0]["stats64"]; print(s["rx"]["bytes"]+s["tx"]["bytes"])'; }
saves() { grep -a -c "TWLTEST stats {" "$1"; }
saved_at_least() { test "$(saves "$1")" -ge "$2"; }
# quit_for_good: "强制退出", then the program's web processes, which outlive it for a moment, end
# too (their store is on disk then); the program's exit status
quit_for_good() {
  local helpers status
  helpers=$(pgrep -P "$program_pid")
  tray_quit
  status=$?
  # shellcheck disable=SC2086
  wait_for 10 gone $helpers
  return "$status"
}

# ---- release services that never finish --------------------------------------------------------
# ended_within MODE SECONDS: the service saw the client hang up on a MODE answer within SECONDS
ended_within() {
  awk -v m="$1" -v s="$2" '$1 == "END" && $2 == m && $4 <= s {found = 1} END {exit !found}' "$release_log"
}
# since OUTPUT LINE: the output's lines after the first LINE
since() { tail -n "+$(($2 + 1))" "$1"; }
dialog_closed() { test "$(logged "$1" dialog)" = none; }
# check_by_user OUTPUT MODE TITLE: a click on the update link against a MODE answer ends in the
# dialog TITLE within the 10 s limit (and a little for the click and the dialog), the page hangs
# up on the answer, and the link is usable again (the next call checks again)
check_by_user() {
  local out=$1 how=$2 title=$3 started=$SECONDS from
  echo "$how" >"$release_mode"
  : >"$release_log"
  from=$(wc -l <"$out")
  click_panel "$out" at-update-link
  if [ "$how" = trickle ]; then
    check "$how answer: the link reads 检查中..." wait_for 2 eval 'since "$out" "$from" | grep -q "TWLTEST update-link 检查中"'
  fi
  check "$how answer: the dialog $title within 12 s" \
    wait_for 12 eval 'since "$out" "$from" | grep -q "TWLTEST dialog $title|"'
  echo "  $how answer: dialog after about $((SECONDS - started)) s"
  # The dialog above is the 10 s limit a person sees; the connection's end follows from the
  # engine's network process, late on a loaded machine: checked only to have come at all.
  check "$how answer: the page hung up" wait_for 20 ended_within "$how" 40
  echo "  $how answer, the service: $(grep END "$release_log")"
  check "$how answer: the link is usable again ($(logged "$out" update-link))" \
    test "$(logged "$out" update-link)" != 检查中...
  click_panel "$out" at-dialog-ok
  wait_for 3 dialog_closed "$out"
}
# silent_check_run: a start whose silent check meets an answer that trickles forever ends it
# within its 10 s too
silent_check_run() {
  local out=$desktop_root/run-silent.out
  echo trickle >"$release_mode"
  : >"$release_log"
  start "$out"
  check "silent check against a trickling answer: asked" wait_for 15 grep -q "GET /repos/latest" "$release_log"
  check "silent check against a trickling answer: ended within 11 s" wait_for 14 ended_within trickle 11
  echo "  silent check, the service: $(grep END "$release_log")"
  check "silent check: no update ($(logged "$out" update-link))" test "$(logged "$out" update-link)" = 检查更新
  tray_quit; status=$?
  check "quits after the silent check ($status)" test "$status" = 0
  echo newer >"$release_mode"
}

# ---- first run: the switches reach the island ------------------------------------------------
out1=$desktop_root/run1.out
start "$out1"
main=$(window_id "TWL 控制台") && widget=$(window_id "TWL Widget")
check "both windows exist" test -n "$main" -a -n "$widget"
check "island in the speed view" wait_for 15 grep -q "TWLTEST island-view speed" "$out1"
check "panel laid out" wait_for 10 grep -q "TWLTEST at-settings-button [0-9]" "$out1"
check "the silent update check asked the address the host gave" wait_for 10 grep -q "GET /repos/latest" "$release_log"
check "and found the newer release" wait_for 5 grep -q "TWLTEST update-link 检测到新版本" "$out1"
click_panel "$out1" at-settings-button
check "island settings view open" wait_for 5 grep -q "TWLTEST at-hardware-switch [0-9]" "$out1"
click_panel "$out1" at-hardware-switch
check "hardware monitoring on: the island shows the hardware view" \
  wait_for 5 grep -q "TWLTEST island-view hardware" "$out1"
click_panel "$out1" at-white-capsule
check "island colour light: the island turns white" \
  wait_for 5 grep -q "TWLTEST island-background rgb(255,255,255)" "$out1"
check "the panel stored both" wait_for 3 grep -q "灵动岛颜色切换为: white" "$out1"
click_panel "$out1" at-settings-button  # back to the cards
check_by_user "$out1" trickle 网络超时
check_by_user "$out1" endless 网络错误
check_by_user "$out1" huge 网络错误
echo newer >"$release_mode"
if [ "$private_net" = 0 ]; then
  tray_quit; status=$?
  check "quits through 强制退出 ($status)" test "$status" = 0
  silent_check_run
  finish
fi

# ---- the statistics across a forced quit ------------------------------------------------------
traffic on
check "traffic counted and saved after five samples" wait_for 12 saved_at_least "$out1" 1
check "saved again within every five samples" wait_for 12 saved_at_least "$out1" 2
traffic off
carried=$(link_bytes)
echo "  ($(saves "$out1") saves)"
logged1=$(day_total "$out1")
# The engine writes its store a moment after the page: 强制退出 once the last save is on disk, so
# the check after it is about the quit keeping what was written.
stored_at_least() { test "$(stored_total 2>/dev/null)" -ge "$1" 2>/dev/null; }
wait_for 10 stored_at_least "$logged1"
quit_for_good; status=$?
check "quits through 强制退出 ($status)" test "$status" = 0
saved1=$(stored_total)
check "every save the page made is on disk ($saved1 >= $logged1)" test "$saved1" -ge "$logged1"
# The link carries at most 200 kB a second (plus framing): four samples are at most 1 MB.
check "at most four samples lost ($saved1 of $carried bytes carried)" test "$saved1" -ge $((carried - 1000000))

out2=$desktop_root/run2.out
start "$out2"
main=$(window_id "TWL 控制台")
check "second run: statistics loaded" wait_for 15 grep -q "TWLTEST stats {" "$out2"
check "after 强制退出 the saved statistics load whole ($(day_total "$out2" first) of $saved1)" \
  test "$(day_total "$out2" first)" = "$saved1"
check "second run: still in the hardware view" wait_for 10 grep -q "TWLTEST island-view hardware" "$out2"

# ---- a restart after a card switch keeps every counted byte --------------------------------------
from=$(wc -l <"$out2")
traffic on
wait_for 10 link_busy "$out2" "$from"  # the senders are up
sleep 3  # the traffic the restart must keep: three seconds of it
from=$(wc -l <"$out2")
traffic off
check "the panel saw the link quiet again" wait_for 10 link_quiet "$out2" "$from"
check "panel laid out again" wait_for 10 grep -q "TWLTEST at-stats-button [0-9]" "$out2"
click_panel "$out2" at-stats-button  # the switch saves
saved_above() { test "$(day_total "$1")" -gt "$2"; }
check "the card switch saved the new traffic on top" wait_for 5 saved_above "$out2" "$saved1"
switched=$(day_total "$out2")
echo "  ($switched > $saved1)"
quit_for_good; status=$?
check "second run quits ($status)" test "$status" = 0
saved2=$(stored_total)

out3=$desktop_root/run3.out
: >"$release_log"
TWL_RELEASE_URL="not an address" start "$out3"
check "third run: statistics loaded" wait_for 15 grep -q "TWLTEST stats {" "$out3"
# The store is read before the page is up; a loaded machine may take a while to lay it out.
check "third run: panel laid out" wait_for 10 eval 'test "$(logged "$out3" update-link)" != -'
sleep 1  # what is checked: no request in the second after the page is up
check "an invalid release address: no request ($(cat "$release_log"))" test ! -s "$release_log"
check "an invalid release address: no update ($(logged "$out3" update-link))" \
  test "$(logged "$out3" update-link)" = 检查更新
check "after the restart every saved byte is there ($(day_total "$out3" first) of $saved2)" \
  test "$(day_total "$out3" first)" = "$saved2"
tray_quit; status=$?
check "third run quits ($status)" test "$status" = 0
silent_check_run

finish

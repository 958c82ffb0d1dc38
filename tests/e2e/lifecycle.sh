#!/usr/bin/env bash
# The installed program's life: started from its menu entry's command it shows the panel;
# the panel's autostart switch writes a start-at-logon entry for the installed program; closing
# the panel hides it; "强制退出" ends with status 0. Started as the logon entry says
# ("--autostart") the panel stays hidden, a second launch changes nothing, and the traffic
# statistics of the first run are there. Usage: lifecycle.sh BUILD_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/environment.sh"
e2e_start "${1:?build folder}"
e2e_link_start
e2e_observed_pages

# stats_total OUTPUT first|last: up + down over the days of the statistics the panel reported
stats_total() {
  local text
  text=$(sed -n 's/.*TWLTEST stats //p' "$1" | { [ "$2" = first ] && head -n 1 || tail -n 1; })
  python3 -c 'import json,sys
t=sys.argv[1]
d=json.loads(t) if t not in ("", "none") else {}
print(sum(v["up"]+v["down"] for v in d.values()))' "$text"
}
# at_least MIN COMMAND...: the command prints a number no smaller than MIN. The link's own frames
# (neighbour discovery) are counted and saved after the test's traffic stops: totals only grow.
at_least() {
  local min=$1 n
  shift
  n=$("$@")
  [ -n "$n" ] && [ "$n" -ge "$min" ]
}
stored_total() {
  stored twl_traffic_stats | python3 -c 'import json,sys
t=sys.stdin.read().strip()
d=json.loads(t) if t != "absent" else {}
print(sum(v["up"]+v["down"] for v in d.values()))'
}

# ---- first run, from the menu entry ------------------------------------------------------------
out=$desktop_root/run1.out
launch "$out"
main=$(window_id "TWL 控制台") && widget=$(window_id "TWL Widget")
check "the menu command shows the panel" wait_for 15 is_viewable "$main"
check "and the island" wait_for 10 is_viewable "$widget"
check "panel laid out" wait_for 10 grep -q "TWLTEST at-autostart [0-9]" "$out"
click_at "$main" "$out" at-autostart
check "autostart switched on" wait_for 5 seen_is "$out" autostart 1
entry=$XDG_CONFIG_HOME/autostart/app.tidewell.island.desktop
check "a start-at-logon entry" wait_for 5 test -f "$entry"
logon_command=$(sed -n 's/^Exec=//p' "$entry" 2>/dev/null)
# The entry's command line, split as the session's launcher does.
logon_words=$(python3 -c 'import shlex, sys; print("\n".join(shlex.split(sys.argv[1])))' "$logon_command")
check "  it starts the installed program with --autostart ($logon_command)" \
  test "$logon_words" = "$program"$'\n'--autostart

if [ "$link_ready" = 1 ]; then
  traffic on
  check "traffic counted and saved" wait_for 15 bash -c "[ \"\$(grep -ac 'TWLTEST stats {' '$out')\" -ge 2 ]"
  from=$(wc -l <"$out")
  traffic off
  check "  the panel saw the link quiet again" wait_for 10 link_quiet "$out" "$from"
fi
xdotool windowactivate --sync "$main" key --clearmodifiers alt+F4
check "closing the panel hides it" wait_for 5 not is_viewable "$main"
check "  the program keeps running" kill -0 "$program_pid"
check "  the island stays" is_viewable "$widget"
tray_click 1
check "the tray icon shows the panel again" wait_for 5 is_viewable "$main"
# The card switch saves the statistics. A window just shown again may take a moment before
# its page takes clicks: try again.
card_opened() {
  local _
  for _ in 1 2 3; do
    click_at "$main" "$out" at-stats-button
    wait_for 2 seen_is "$out" card stats && return 0
  done
  return 1
}
check "the statistics card opens" card_opened
sleep 1  # the card switch's save reaches the observer (no sign of it when nothing changed)
saved=$(stats_total "$out" last)
check "statistics saved on disk ($saved bytes)" wait_for 5 at_least "$saved" stored_total
[ "$link_ready" = 1 ] && check "  traffic was counted" test "$saved" -gt 100000
shot run1-stats "$main" 0
quit; status=$?
check "强制退出 ends with status 0 ($status)" test "$status" = 0
check "  no window left" test "$(window_count)" = 0
check "  no tray icon left" test "$(tray_icon_count)" = 0

# ---- second run, as the logon entry starts it ------------------------------------------------
out=$desktop_root/run2.out
launch "$out" --autostart
main=$(window_id "TWL 控制台") && widget=$(window_id "TWL Widget")
check "--autostart: the island shows" wait_for 15 is_viewable "$widget"
check "--autostart: the panel stays hidden" not is_viewable "$main"
check "the statistics of the first run are loaded" wait_for 10 at_least "$saved" stats_total "$out" first
echo "  ($(stats_total "$out" first) bytes, $saved saved while the panel showed them)"
wait_for 10 size_is "$widget" 150x34  # the island at rest before the second launches
before="$(geometry "$widget") $(window_count) $(tray_icon_count)"
"$program"; second=$?
check "a second launch exits 0 ($second)" test "$second" = 0
"$program" --autostart; second=$?
check "a second launch with --autostart exits 0 ($second)" test "$second" = 0
sleep 1  # what is checked: the hand-overs change nothing within a second
check "  the panel stays hidden" not is_viewable "$main"
check "  island, windows and tray icon unchanged" test "$(geometry "$widget") $(window_count) $(tray_icon_count)" = "$before"
check "  the first instance still runs" kill -0 "$program_pid"
shot run2-screen
quit; status=$?
check "强制退出 ends with status 0 ($status)" test "$status" = 0
check_stderr "$desktop_root"/run*.out
finish

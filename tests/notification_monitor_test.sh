#!/usr/bin/env bash
# The notification monitor on a private session bus: real Notify calls, with and without a
# stand-in notification daemon owning the name, read back through `twl-invoke --every`. Starts
# and stops its own bus and daemon, whatever happens.
set -u
invoke=${1:?path of twl-invoke}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/wait.sh"
runtime=$(mktemp -d)
chmod 700 "$runtime"
export TWL_PROBE_ENDPOINT=127.0.0.1:9
# The fallback app name is checked in Chinese: no saved choice, a Chinese system.
export XDG_CONFIG_HOME=$runtime/config LC_ALL=zh_CN.UTF-8
export DBUS_SESSION_BUS_ADDRESS=unix:path=$runtime/bus
bus="" daemon="" tool=""
stop() {  # stop PID...: by process id only
  for pid in "$@"; do
    [ -n "$pid" ] || continue
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
}
cleanup() {
  stop "$tool" "$daemon" "$bus"
  rm -rf "$runtime"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# No service directories: nothing on this bus is started on demand (an installed notification
# daemon would otherwise be activated by the first Notify call). An extra rule may follow.
write_bus_conf() {
  cat >"$runtime/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$runtime/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
    ${1:-}
  </policy>
</busconfig>
CONF
}
write_bus_conf

start_bus() {
  rm -f "$runtime/bus"
  dbus-daemon --config-file="$runtime/bus.conf" --nofork --nopidfile 2>>"$runtime/bus.log" &
  bus=$!
  for _ in $(seq 100); do
    [ -S "$runtime/bus" ] && dbus-send --print-reply --dest=org.freedesktop.DBus / \
      org.freedesktop.DBus.GetId >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  fail "the private bus did not start"
  exit 1
}
start_daemon() {
  : >"$runtime/received"
  /usr/bin/python3 "$here/notification_daemon.py" "$runtime/received" &
  daemon=$!
  for _ in $(seq 100); do
    gdbus call --session --dest org.freedesktop.Notifications \
      --object-path /org/freedesktop/Notifications \
      --method org.freedesktop.Notifications.GetServerInformation >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  fail "the stand-in notification daemon did not start"
  exit 1
}
# notify APP SUMMARY BODY [DESKTOP-ENTRY [REPLACES-ID]]: notify-send when a daemon runs (it sends
# nothing otherwise), else a bare Notify call that nobody answers.
notify() {
  local app=$1 summary=$2 body=$3 entry=${4:-} replaces=${5:-0}
  if [ -n "$daemon" ]; then
    local args=(-a "$app")
    [ -n "$entry" ] && args+=(-h "string:desktop-entry:$entry")
    [ "$replaces" != 0 ] && args+=(-r "$replaces")
    notify-send "${args[@]}" "$summary" "$body" || fail "notify-send $summary"
  else
    # Typed: with nobody to ask for the signature, gdbus would guess it wrongly.
    local hints="@a{sv} {}"
    [ -n "$entry" ] && hints="{'desktop-entry': <'$entry'>}"
    gdbus call --session --timeout 2 --dest org.freedesktop.Notifications \
      --object-path /org/freedesktop/Notifications --method org.freedesktop.Notifications.Notify \
      "$app" "uint32 $replaces" "" "$summary" "$body" "@as []" "$hints" "int32 5000" >/dev/null 2>&1
  fi
}
# Runs twl-invoke in the background, one answer a line in $runtime/answers.
start_tool() {
  "$invoke" --every "$1" --count "$2" fetch_latest_notification >"$runtime/answers" \
    2>"$runtime/tool.err" &
  tool=$!
}
wait_answers() {  # wait_answers N: until the tool has printed N lines
  for _ in $(seq 200); do
    [ "$(wc -l <"$runtime/answers")" -ge "$1" ] && return 0
    sleep 0.05
  done
  fail "no answer $1 within 10 s; stderr: $(cat "$runtime/tool.err")"
  return 1
}
answer() { sed -n "$1p" "$runtime/answers"; }
expect_answer() {  # expect_answer N JSON CASE
  wait_answers "$1"
  [ "$(answer "$1")" = "$2" ] || fail "$3: answer $1 is '$(answer "$1")', expected '$2'"
}

lunch='{"app_name":"Mail","title":"Anna","body":"Lunch at 1 & 2 <today>","aumid":"org.example.Mail"}'
second='{"app_name":"系统通知","title":"Second of two","body":"","aumid":""}'
run_case() {  # run_case NAME: the whole sequence against whatever runs on the bus
  local name=$1
  start_tool 1200 5
  expect_answer 1 null "$name, empty store"
  notify Chat "Before" "present at the first look"
  expect_answer 2 null "$name, the baseline"
  notify Mail "Anna" "<b>Lunch</b> at <i>1</i> &amp; 2 &lt;today&gt;" org.example.Mail
  expect_answer 3 "$lunch" "$name, the notification after the baseline"
  notify Chat "First of two" "not shown"
  notify "" "Second of two" "" "" 7  # replaces an earlier one: new all the same
  expect_answer 4 "$second" "$name, two between polls"
  expect_answer 5 null "$name, nothing new"
  wait "$tool" || fail "$name: twl-invoke exit status $?"
  tool=""
  [ -s "$runtime/tool.err" ] && fail "$name: stderr '$(cat "$runtime/tool.err")'"
}

start_bus
access=$("$invoke" get_notification_access 2>"$runtime/access.err")
[ "$access" = '"allowed"' ] || fail "a bus that allows monitoring: access $access, $(cat "$runtime/access.err")"
run_case "no notification daemon"

start_daemon
run_case "with a notification daemon"
expected_received=$'Before\nAnna\nFirst of two\nSecond of two'
[ "$(cat "$runtime/received")" = "$expected_received" ] ||
  fail "the notification daemon received '$(cat "$runtime/received")'"

# The bus goes away under the monitor and comes back at the same address: the monitor follows.
start_tool 1000 8
wait_answers 1
notify Chat "Before" "the baseline"
expect_answer 2 null "restart, the baseline"
stop "$daemon" "$bus"
daemon="" bus=""
start_bus
# The monitor tries again 2 s after a failed attempt; back, it has its match rule on the new bus.
monitor_back() {
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.Debug.Stats.GetStats 2>/dev/null |
    grep -q "'MatchRules': <uint32 [1-9]"
}
wait_for 10 monitor_back || fail "the monitor did not come back to the restarted bus"
notify Mail "After the restart" "still seen"
wait "$tool"
tool=""
after='{"app_name":"Mail","title":"After the restart","body":"still seen","aumid":""}'
[ "$(grep -c . "$runtime/answers")" = 8 ] && [ "$(grep -vc '^null$' "$runtime/answers")" = 1 ] &&
  grep -qxF "$after" "$runtime/answers" ||
  fail "after a bus restart the answers are: $(tr '\n' ' ' <"$runtime/answers")"

# A bus that refuses monitoring: nothing is reported, and stderr says so once.
stop "$bus"
bus=""
write_bus_conf '<deny send_destination="org.freedesktop.DBus" send_interface="org.freedesktop.DBus.Monitoring"/>'
start_bus
start_tool 300 4
wait_answers 1
notify Chat "Before" "never seen"
wait_answers 2
notify Mail "Unseen" "never seen"
wait "$tool" || fail "refused monitoring: twl-invoke exit status $?"
tool=""
[ "$(tr '\n' ' ' <"$runtime/answers")" = "null null null null " ] ||
  fail "refused monitoring: answers $(tr '\n' ' ' <"$runtime/answers")"
[ "$(grep -c . "$runtime/tool.err")" = 1 ] && grep -q "does not allow monitoring" "$runtime/tool.err" ||
  fail "refused monitoring: stderr '$(cat "$runtime/tool.err")'"
# The main panel asks, and says so beside the notification switch.
access=$("$invoke" get_notification_access 2>/dev/null)
[ "$access" = '"refused"' ] || fail "refused monitoring: access $access"

[ "$failures" = 0 ] && echo "notification monitor: all checks passed"
exit "$failures"

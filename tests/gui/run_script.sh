#!/usr/bin/env bash
# scripts/run.sh as a person without a display uses it: it starts a private desktop and the
# program, saves a screenshot of drawn windows, and leaves nothing running when it is
# interrupted with Ctrl+C (SIGINT to its process group, as a terminal sends it) or when the
# program ends. What it started is found by a mark in the environment every process it starts
# inherits, including those the session bus starts on demand.
# Usage: run_script.sh PROGRAM SOURCE_DIR
set -u
program=${1:?program}
source_dir=${2:?source folder}
source "$source_dir/tests/gui/checks.sh"
scratch=$(mktemp -d /tmp/twl-run-check-XXXXXX)
trap 'rm -rf "$scratch"' EXIT

# marked MARK: pids of this user's processes whose environment carries the mark
marked() {
  local environ pid
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    tr '\0' '\n' 2>/dev/null <"$environ" | grep -qxF "TWL_RUN_MARK=$1" && echo "$pid"
  done
  true
}
describe() { [ -z "$1" ] || ps -o pid=,comm= -p "$(tr '\n' ',' <<<"$1" | sed 's/,$//')"; }

# start_run MARK: run.sh in a process group of its own (job control), as from a terminal;
# its pid in $run_pid, its output in $scratch/MARK.log
set -m
start_run() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS TWL_RUN_MARK="$1" \
    TWL_RUN_PROGRAM="$program" TWL_RUN_SHOT="$scratch/$1.png" \
    bash "$source_dir/scripts/run.sh" >"$scratch/$1.log" 2>&1 &
  run_pid=$!
}
# ended_within SECONDS: run.sh has exited; its status in $run_status
ended_within() {
  wait_for "$1" not kill -0 "$run_pid" 2>/dev/null || return 1
  wait "$run_pid"
  run_status=$?
}

# ---- Ctrl+C once the program runs ---------------------------------------------------------------
mark=sigint-$$-$RANDOM
start_run "$mark"
check "run.sh: the program runs on its private desktop" \
  wait_for 120 grep -q '^run: the program runs' "$scratch/$mark.log"
check "run.sh: a screenshot once the windows have drawn" grep -q '^run: screenshot' "$scratch/$mark.log"
if [ -f "$scratch/$mark.png" ]; then
  # Both windows drawn: more than the desktop's flat colour and more than one flat page.
  check "the screenshot is not blank" test "$(convert "$scratch/$mark.png" -colorspace Gray \
    -format '%[fx:standard_deviation>0.05?1:0]' info:)" = 1
fi
started=$(marked "$mark")
echo "started: $(describe "$started" | awk '{print $2}' | sort | uniq -c | tr -s ' \n' ' ')"
# The mark is seen (the window manager, tray host and compositor may come and go on their own).
for name in Xvfb dbus-daemon python3 tidewell; do
  check "  $name among them" grep -qw "$name" <<<"$(describe "$started")"
done
kill -INT -- "-$run_pid"
check "Ctrl+C: run.sh ends within 15 s" ended_within 15
check "Ctrl+C: exit status 130 (${run_status:-none})" test "${run_status:-}" = 130
sleep 1
left=$(marked "$mark")
check "Ctrl+C: nothing it started is left" test -z "$left"
describe "$left"
kill -9 $left 2>/dev/null

# ---- the program ends by itself ---------------------------------------------------------------
mark=exit-$$-$RANDOM
start_run "$mark"
check "run.sh (second run): the program runs" \
  wait_for 120 grep -q '^run: the program runs' "$scratch/$mark.log"
tidewell_pid=$(marked "$mark" | while read -r pid; do
  [ "$(ps -o comm= -p "$pid")" = tidewell ] && echo "$pid"
done | head -n 1)
[ -n "$tidewell_pid" ] && kill -TERM "$tidewell_pid"
check "the program ends: run.sh ends within 15 s" ended_within 15
sleep 1
left=$(marked "$mark")
check "the program ends: nothing it started is left" test -z "$left"
describe "$left"
kill -9 $left 2>/dev/null
[ "$failures" = 0 ] || tail -n 20 "$scratch"/*.log
finish

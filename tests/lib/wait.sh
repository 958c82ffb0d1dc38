# Sourced: waiting on a condition with a deadline, in place of a fixed sleep.
#   wait_for SECONDS COMMAND...   true as soon as COMMAND succeeds (tried every 0.2 s), false once
#                                 SECONDS have passed without it
#   wait_exit PID SECONDS         the child's exit status, 124 when it has not ended by then
#   not COMMAND...                COMMAND fails (for wait_for and checks)
#   gone PID...                   none of these processes exists any more
#   output_is EXPECTED COMMAND... COMMAND prints EXPECTED (run anew each time, so it can be waited
#                                 for: a "$(...)" argument of wait_for is worked out once, before)

not() { ! "$@"; }
output_is() {
  local expected=$1
  shift
  [ "$("$@")" = "$expected" ]
}
# Microseconds since the epoch.
wait_now_us() { echo "${EPOCHREALTIME/./}"; }
wait_for() {
  local end=$(($(wait_now_us) + $1 * 1000000))
  shift
  until "$@"; do
    [ "$(wait_now_us)" -ge "$end" ] && return 1
    # The scenarios' menus take keys a moment after they show: they were tuned to this step.
    sleep 0.2
  done
}
wait_exit() {
  local end=$(($(wait_now_us) + $2 * 1000000)) stat
  while true; do
    stat=$(ps -o stat= -p "$1" 2>/dev/null)
    [ -z "$stat" ] || [[ $stat == Z* ]] && break
    [ "$(wait_now_us)" -ge "$end" ] && return 124
    sleep 0.1
  done
  wait "$1"
}
# gone PID...: none of these processes exists any more (for wait_for)
gone() {
  local pid
  for pid in "$@"; do kill -0 "$pid" 2>/dev/null && return 1; done
  return 0
}

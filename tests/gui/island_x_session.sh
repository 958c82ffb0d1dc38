#!/usr/bin/env bash
# island_x_session.sh COMMAND [ARGS...]
# Runs COMMAND on a private X display (Xvfb on a free display number, one 1280 x 720 monitor)
# managed by openbox, which keeps _NET_ACTIVE_WINDOW; stops both whatever happens and exits
# with COMMAND's status.
set -u
source "$(dirname "$0")/../lib/wait.sh"
work=$(mktemp -d)
x_pid="" wm_pid="" run_pid=""
stop_x() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  [ -n "$x_pid" ] && kill "$x_pid" 2>/dev/null && wait "$x_pid" 2>/dev/null
  wm_pid="" x_pid=""
}
stop() {
  # The command runs in a process group of its own: stop it with everything it started.
  [ -n "$run_pid" ] && kill -TERM -- "-$run_pid" 2>/dev/null && wait "$run_pid" 2>/dev/null
  stop_x
  rm -rf "$work"
}
trap stop EXIT
trap 'exit 130' INT TERM HUP

# while_alive PID CHECK...: CHECK holds within 10 s, given up as soon as PID has ended
while_alive() {
  local pid=$1
  shift
  wait_for 10 check_or_ended_of "$pid" "$@" && "$@"
}
check_or_ended_of() {
  local pid=$1
  shift
  "$@" || ! kill -0 "$pid" 2>/dev/null
}
has_wm() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# A display number away from the low ones people and other scripts use, free of lock and
# socket; the server writes the number once it is ready. Any failure starts over.
start_x() {
  local n=$((RANDOM % 900 + 100))
  if [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; then return 1; fi
  : >"$work/display"
  Xvfb ":$n" -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" \
    2>"$work/xvfb.log" &
  x_pid=$!
  while_alive "$x_pid" test -s "$work/display" || return 1
  export DISPLAY=":$n"
  # openbox with its stock configuration and a home of its own: nothing of the user's is read
  # or written.
  HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  while_alive "$wm_pid" has_wm
}
started=""
for _ in 1 2 3 4 5; do
  if start_x; then started=1; break; fi
  stop_x
done
if [ -z "$started" ]; then
  echo "island_x_session: could not start Xvfb and openbox" >&2
  cat "$work/xvfb.log" "$work/openbox.log" >&2 2>/dev/null
  exit 1
fi

# A private session bus, and no accessibility bus, so GTK starts no helper that outlives the run.
# In the background, so a signal to this script is handled at once.
NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory setsid dbus-run-session -- "$@" &
run_pid=$!
wait "$run_pid"
status=$?
run_pid=""
exit "$status"

#!/usr/bin/env bash
# island_x_session.sh COMMAND [ARGS...]
# Runs COMMAND on a private X display (Xvfb on a free display number, one 1280 x 720 monitor)
# managed by openbox, which keeps _NET_ACTIVE_WINDOW; stops both whatever happens and exits
# with COMMAND's status.
set -u
work=$(mktemp -d)
x_pid="" wm_pid="" run_pid=""
stop() {
  # The command runs in a process group of its own: stop it with everything it started.
  [ -n "$run_pid" ] && kill -TERM -- "-$run_pid" 2>/dev/null && wait "$run_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  [ -n "$x_pid" ] && kill "$x_pid" 2>/dev/null && wait "$x_pid" 2>/dev/null
  rm -rf "$work"
}
trap stop EXIT
trap 'exit 130' INT TERM HUP

Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
x_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$x_pid" 2>/dev/null || break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "island_x_session: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1
fi
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"

# openbox with its stock configuration and a home of its own, so nothing of the user's is read
# or written.
HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
  openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  kill -0 "$wm_pid" 2>/dev/null || break
  sleep 0.1
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
  echo "island_x_session: openbox did not start" >&2; cat "$work/openbox.log" >&2; exit 1
fi

# A private session bus, and no accessibility bus, so GTK starts no helper that outlives the run.
# In the background, so a signal to this script is handled at once.
NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory setsid dbus-run-session -- "$@" &
run_pid=$!
wait "$run_pid"
status=$?
run_pid=""
exit "$status"

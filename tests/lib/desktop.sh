# Sourced: a private desktop for the program, and every process it needs stopped by id when the
# sourcing script exits, whatever happens (an EXIT trap).
#   desktop_pids+=(PID)      stopped by `desktop_stop`, last first
#   desktop_start            a virtual display on a free number, a session bus, a window manager
#                            and a tray host (and, with TWL_ENV_COMPOSITOR=1, a compositor); fresh
#                            XDG folders; every outside endpoint pointed at loopback
#   desktop_display_start SCREEN  only the virtual display (WxHxDEPTH); its number in
#                            $display_number
#   desktop_bus_start        only the session bus, exported in DBUS_SESSION_BUS_ADDRESS
#   desktop_folders          fresh XDG folders under $desktop_root
#   desktop_loopback_endpoints    every outside endpoint of the program at 127.0.0.1
#   probe_listener_start     a live latency probe target on loopback
#   bus_name_owned NAME      someone owns NAME on the session bus
#   desktop_stop             ends all of it and removes $desktop_root (safe to call twice)
#   desktop_new_root         a fresh $desktop_root after desktop_stop, for a second desktop
source "$(dirname "${BASH_SOURCE[0]}")/wait.sh"

desktop_new_root() {
  desktop_pids=()
  # Process groups ended as a whole: the session bus's, whose own children (services it starts on
  # demand, such as the accessibility bus launcher and its bus) are not in desktop_pids.
  desktop_groups=()
  desktop_root=$(mktemp -d /tmp/twl-desktop-XXXXXX)
  chmod 700 "$desktop_root"
}
desktop_new_root

# Safe under `set -e` (a process that already ended is no error) and when called twice.
desktop_stop() {
  local pid group i
  for ((i = ${#desktop_pids[@]} - 1; i >= 0; i--)); do
    kill "${desktop_pids[i]}" 2>/dev/null || true
  done
  for group in "${desktop_groups[@]}"; do kill -- "-$group" 2>/dev/null || true; done
  for pid in "${desktop_pids[@]}" "${desktop_groups[@]/#/-}"; do
    wait_for 1 not kill -0 -- "$pid" 2>/dev/null || true
    kill -9 -- "$pid" 2>/dev/null || true
  done
  desktop_pids=()
  desktop_groups=()
  rm -rf "$desktop_root"
}
trap desktop_stop EXIT

desktop_folders() {
  export XDG_RUNTIME_DIR=$desktop_root/runtime XDG_CONFIG_HOME=$desktop_root/config
  export XDG_DATA_HOME=$desktop_root/data XDG_CACHE_HOME=$desktop_root/cache
  mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
  chmod 700 "$XDG_RUNTIME_DIR"
}

desktop_loopback_endpoints() {
  export TWL_PROBE_ENDPOINT=127.0.0.1:9 TWL_ITUNES_URL=http://127.0.0.1:9
  export TWL_NETEASE_URL=http://127.0.0.1:9 TWL_NETEASE_REFERER=http://127.0.0.1:9
  export TWL_NETEASE_DEFAULT_COVER=http://127.0.0.1:9/cover.jpg TWL_DEEZER_URL=http://127.0.0.1:9
  export TWL_RELEASE_URL=http://127.0.0.1:9/release
}

desktop_display_start() {
  local fifo=$desktop_root/displayfd.$RANDOM
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$fifo" >>"$desktop_root/xvfb.log" 2>&1 &
  desktop_pids+=($!)
  read -r -t 10 display_number <"$fifo" || { echo "desktop: Xvfb did not start" >&2; return 1; }
  rm -f "$fifo"
}

desktop_bus_start() {
  local bus bus_pid
  bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || return 1
  export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
  bus_pid=$(sed -n 2p <<<"$bus")
  desktop_pids+=("$bus_pid")
  # The forked bus leads a session and process group of its own, shared by what it starts.
  [ "$(ps -o pgid= -p "$bus_pid" | tr -d ' ')" = "$bus_pid" ] && desktop_groups+=("$bus_pid")
  return 0
}

desktop_wm_start() {
  openbox --sm-disable >>"$desktop_root/openbox.log" 2>&1 &
  desktop_wm_pid=$!
  desktop_pids+=("$desktop_wm_pid")
}
desktop_tray_start() {
  trayer --edge top --align right --widthtype request --height 24 --SetDockType true \
    --expand false >>"$desktop_root/trayer.log" 2>&1 &
  desktop_tray_pid=$!
  desktop_pids+=("$desktop_tray_pid")
}
# The window manager and the tray own their selections once they are ready. On a loaded machine
# either may give up while the display is still settling: it is started again.
desktop_ready() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
    xdotool search --class trayer >/dev/null 2>&1 && return 0
  kill -0 "$desktop_wm_pid" 2>/dev/null || desktop_wm_start
  kill -0 "$desktop_tray_pid" 2>/dev/null || desktop_tray_start
  return 1
}

desktop_start() {
  desktop_folders
  desktop_loopback_endpoints
  export NO_AT_BRIDGE=1 GTK_A11Y=none
  # The program's texts are checked in Chinese: its language follows LC_ALL first. The locale
  # itself comes from scripts/setup.sh (without it the toolkit warns and falls back to C).
  # TWL_DESKTOP_LOCALE set empty keeps the caller's language (scripts/run.sh).
  local locale=${TWL_DESKTOP_LOCALE-zh_CN.UTF-8}
  if [ -n "$locale" ]; then
    locale -a 2>/dev/null | tr -d - | grep -qix "${locale//-/}" ||
      { echo "desktop: no $locale locale (scripts/setup.sh makes zh_CN.UTF-8)" >&2; return 1; }
    export LC_ALL=$locale
  fi
  # An X11 desktop of its own, even when started from a Wayland session.
  unset WAYLAND_DISPLAY XDG_SESSION_TYPE

  desktop_display_start "${TWL_ENV_SCREEN:-1280x800x24}" || return 1
  export DISPLAY=:$display_number
  desktop_bus_start || return 1
  desktop_wm_start
  desktop_tray_start
  if [ "${TWL_ENV_COMPOSITOR:-0}" = 1 ]; then
    xcompmgr >"$desktop_root/xcompmgr.log" 2>&1 &
    desktop_pids+=($!)
  fi
  wait_for 40 desktop_ready && return 0
  echo "desktop: window manager or tray host not ready" >&2
  tail -n 5 "$desktop_root/openbox.log" "$desktop_root/trayer.log" >&2
  return 1
}

# A loopback TCP listener for the latency probe that accepts and closes every connection, so the
# island sees a live connection with nothing leaving the machine. Points TWL_PROBE_ENDPOINT at it.
probe_listener_start() {
  local port_file=$desktop_root/probe.port
  /usr/bin/python3 -c '
import os, socket, sys
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(64)
with open(sys.argv[1] + ".tmp", "w") as f:
    f.write(str(s.getsockname()[1]))
os.rename(sys.argv[1] + ".tmp", sys.argv[1])
while True:
    s.accept()[0].close()
' "$port_file" &
  desktop_pids+=($!)
  wait_for 5 test -s "$port_file" ||
    { echo "desktop: probe listener did not start" >&2; return 1; }
  export TWL_PROBE_ENDPOINT=127.0.0.1:$(cat "$port_file")
}

# bus_name_owned NAME: someone owns NAME on the session bus. Asked of the bus, not of the name: a
# call to the name could start an installed service instead.
bus_name_owned() {
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner "$1" 2>/dev/null | grep -q true
}

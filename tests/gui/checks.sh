# Sourced by the window tests: named checks, and probes of the program's windows, tray icon and
# menus. The waits and the general X11 probes are tests/lib's.
source "$(dirname "${BASH_SOURCE[0]}")/../lib/x11.sh"
failures=0
check() {
  local name=$1
  shift
  if "$@"; then echo "ok   $name"; else echo "FAIL $name"; failures=$((failures + 1)); return 1; fi
}
finish() {
  echo "$failures check(s) failed"
  exit "$failures"
}
window_count() { xdotool search --name '^TWL (控制台|Widget)$' 2>/dev/null | wc -l; }
is_centred() {
  local geo root
  geo=$(geometry "$1" | awk '{print $1 + $3 / 2, $2 + $4 / 2}')
  root=$(screen_size | awk '{print $1 / 2, $2 / 2}')
  awk -v a="$geo" -v b="$root" 'BEGIN {split(a, p, " "); split(b, q, " ");
    dx = p[1] - q[1]; dy = p[2] - q[2]; exit !(dx * dx < 900 && dy * dy < 900)}'
}
is_active() {
  local active
  active=$(xprop -root _NET_ACTIVE_WINDOW | awk '{print $NF}')
  [ -n "$active" ] && [ "$((active))" = "$1" ]
}
has_state() {
  local id=$1 state
  shift
  state=$(xprop -id "$id" _NET_WM_STATE)
  for s in "$@"; do grep -q "$s" <<<"$state" || return 1; done
}

tray_icon_geometry() {  # "x y w h" of our icon in the tray
  local id
  id=$(xwininfo -root -tree | awk '/"Tidewell Pro"/ {print $1; exit}')
  [ -n "$id" ] || return 1
  geometry "$id"
}
tray_icon_count() { xwininfo -root -tree | grep -c '"Tidewell Pro"'; }
tray_click() {  # tray_click BUTTON
  local x y w h
  read -r x y w h <<<"$(tray_icon_geometry)" || return 1
  pointer_click $((x + w / 2)) $((y + h / 2)) "$1"
}

start_program() {  # start_program OUTPUT ARGS...: runs $program in the background
  local out=$1
  shift
  "$program" "$@" >"$out" 2>&1 &
  program_pid=$!
  desktop_pids+=("$program_pid")
}
popup_menu_shown() {  # a mapped popup menu window of the program
  local id
  for id in $(xdotool search --onlyvisible --class tidewell 2>/dev/null); do
    xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_POPUP_MENU &&
      return 0
  done
  return 1
}
# tray_quit [COMMAND...]: "强制退出" from the tray icon's menu (COMMAND runs just before it is
# chosen); the program's exit status.
tray_quit() {
  local attempt status
  wait_for 10 output_is 1 tray_icon_count
  # A loaded machine may show the menu before it takes keys: a choice that did not end the
  # program is made again from a menu opened anew (never a second Down in the same menu).
  for attempt in 1 2 3; do
    if [ "$attempt" != 1 ]; then  # slower to end than the wait: ended since
      wait_exit "$program_pid" 0
      status=$?
      [ "$status" = 124 ] || return "$status"
    fi
    if popup_menu_shown; then
      xdotool key Escape
      wait_for 5 not popup_menu_shown
    fi
    tray_click 3
    # A grab that is still ending (a menu just closed) can swallow the click.
    if ! wait_for 5 popup_menu_shown; then
      sleep 1  # nothing tells when a grab has ended: only on this rare path
      continue
    fi
    sleep 0.2
    [ $# -gt 0 ] && "$@"
    xdotool key Down Return
    wait_exit "$program_pid" $((attempt * 10))
    status=$?
    [ "$status" = 124 ] || return "$status"
    echo "  (the tray menu's 强制退出 did not end the program: chosen again)"
  done
  return 124
}

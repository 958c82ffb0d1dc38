# Sourced by the window tests: named checks and small X11 probes (xdotool, xwininfo, xprop).
failures=0
check() {
  local name=$1
  shift
  if "$@"; then echo "ok   $name"; else echo "FAIL $name"; failures=$((failures + 1)); fi
}
finish() {
  echo "$failures check(s) failed"
  exit "$failures"
}
not() { ! "$@"; }
# output_is EXPECTED COMMAND...: the command prints EXPECTED (run anew each time, so it can be
# waited for: a "$(...)" argument of wait_for is worked out once, before the wait)
output_is() {
  local expected=$1
  shift
  [ "$("$@")" = "$expected" ]
}
wait_for() {  # wait_for SECONDS COMMAND...
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -ge "$end" ] && return 1
    sleep 0.2
  done
}

window_id() {  # the first window with exactly this title, waiting for it
  local id
  for _ in $(seq 75); do
    id=$(xdotool search --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  return 1
}
window_count() { xdotool search --name '^TWL (控制台|Widget)$' 2>/dev/null | wc -l; }
is_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
client_size() {
  xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'
}
is_centred() {
  local geo root
  geo=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /Width:/ {w=$2} /Height:/ {h=$2} END {print x+w/2, y+h/2}')
  root=$(xwininfo -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w/2, h/2}')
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
  xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}
tray_icon_count() { xwininfo -root -tree | grep -c '"Tidewell Pro"'; }
tray_click() {  # tray_click BUTTON
  local x y w h
  read -r x y w h <<<"$(tray_icon_geometry)" || return 1
  xdotool mousemove --sync $((x + w / 2)) $((y + h / 2)) click "$1"
}

start_program() {  # start_program OUTPUT ARGS...: runs $program in the background
  local out=$1
  shift
  "$program" "$@" >"$out" 2>&1 &
  program_pid=$!
  desktop_pids+=("$program_pid")
}
wait_exit() {  # wait_exit PID SECONDS: the child's exit status, 124 when it does not end
  local end=$((SECONDS + $2)) stat
  while true; do
    stat=$(ps -o stat= -p "$1" 2>/dev/null)
    [ -z "$stat" ] || [[ $stat == Z* ]] && break
    [ "$SECONDS" -ge "$end" ] && return 124
    sleep 0.1
  done
  wait "$1"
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
  wait_for 10 output_is 1 tray_icon_count
  tray_click 3
  # A grab that is still ending (a menu just closed) can swallow the first click.
  if ! wait_for 5 popup_menu_shown; then
    sleep 1
    tray_click 3
    wait_for 5 popup_menu_shown || return 125
  fi
  sleep 0.2
  [ $# -gt 0 ] && "$@"
  xdotool key Down Return
  wait_exit "$program_pid" 10
}

# Sourced by the end-to-end scenarios and the soak: what a desktop session gives the program, for
# one test run. On top of the private desktop of tests/gui (virtual display, window manager that
# sets the active window, tray host, session bus, fresh XDG folders, endpoints at loopback):
# a PulseAudio daemon whose default sink is a null sink, a notification daemon, loopback stand-ins
# for the three cover services and the release service, a latency probe target the test opens and
# closes, a fake MPRIS player on demand, and optionally a private network link with traffic the
# program counts. The program is the installed one (the Debian package, or `cmake --install` of
# the build folder into a scratch root), started by the command of its installed menu entry. Everything started here is
# stopped by process id when the sourcing script exits, whatever happens.
#
# Usage: source it, then `e2e_start BUILD_DIR` (exits the script when the environment cannot be
# made). Screenshots go to $TWL_SHOT_DIR (default BUILD_DIR/e2e-shots/<script name>).
e2e_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$e2e_here/../lib/desktop.sh"
source "$e2e_here/../lib/pulse.sh"
source "$e2e_here/../gui/checks.sh"

# Log lines the program may write on standard error in this environment; anything else is news.
e2e_expected_stderr='^$'
# WebKit's note on the bundle's module preloads a page does not use (developer console only).
e2e_expected_stderr+="|^CONSOLE OTHER WARN The resource twl://localhost/assets/[^ ]* was preloaded using link preload"

e2e_start() {
  local build=${1:?build folder}
  export TWL_ENV_COMPOSITOR=1
  export HOME=$desktop_root/home
  mkdir -p "$HOME"
  desktop_start || { echo "FAIL private desktop"; exit 1; }
  xsetroot -solid '#5b6b7d'
  e2e_pulse_start || { echo "FAIL private PulseAudio"; exit 1; }
  e2e_services_start || { echo "FAIL loopback services"; exit 1; }
  e2e_probe_start || { echo "FAIL probe target"; exit 1; }
  e2e_notifications_start || { echo "FAIL notification daemon"; exit 1; }
  e2e_install "$build" || { echo "FAIL install"; exit 1; }
  shots=${TWL_SHOT_DIR:-$build/e2e-shots/$(basename "$0" .sh)}
  rm -rf "$shots"
  mkdir -p "$shots"
  echo "screenshots in $shots"
}

# ---- the installed program ---------------------------------------------------------------------
# With TWL_E2E_PACKAGE=1 (a throwaway machine where the test script installed the Debian package
# with apt-get) the program is the system's own; otherwise a DESTDIR install into the scratch
# root, seen first through PATH and XDG_DATA_DIRS as a system install would be. `program` becomes
# what the menu entry's Exec line names.
e2e_install() {
  local build=$1 root=$desktop_root/install
  if [ "${TWL_E2E_PACKAGE:-0}" = 1 ]; then
    root=
    [ "$(dpkg-query -W -f='${Status}' tidewell 2>/dev/null)" = "install ok installed" ] ||
      { echo "the tidewell package is not installed"; return 1; }
  elif ! DESTDIR=$root "${CMAKE:-cmake}" --install "$build" --prefix /usr >"$desktop_root/install.log" 2>&1; then
    cat "$desktop_root/install.log"
    return 1
  else
    export PATH=$root/usr/bin:$PATH XDG_DATA_DIRS=$root/usr/share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}
  fi
  local entry=$root/usr/share/applications/app.tidewell.island.desktop
  local exec_line
  exec_line=$(sed -n 's/^Exec=//p' "$entry")
  program=$(command -v "${exec_line%% *}") || { echo "menu command $exec_line not found"; return 1; }
  [ "$program" = "$root/usr/bin/tidewell" ] || { echo "menu command is $program"; return 1; }
  echo "installed program: $program (menu entry Exec=$exec_line, $([ -n "$root" ] && echo "DESTDIR install" || echo "Debian package"))"
}

# The pages the installed program embeds, with an observer script loaded before the page script:
# it reports on standard output what X11 cannot show (views, texts, where the controls are).
# The copy is checked against the bundle inside the installed binary.
e2e_observed_pages() {
  local pages=$e2e_here/../../ui/dist script
  [ -f "$pages/index.html" ] || { echo "FAIL the pages are not built (ui/dist)"; exit 1; }
  script=$(grep -o 'assets/[^"]*\.js' "$pages/index.html" | head -n 1)
  grep -aqF "$script" "$program" || { echo "FAIL ui/dist is not the installed program's bundle"; exit 1; }
  export TWL_UI_DIR=$desktop_root/pages TWL_DEV_CONSOLE=1
  rm -rf "$TWL_UI_DIR"
  cp -r "$pages" "$TWL_UI_DIR"
  cp "$e2e_here/observer.js" "$TWL_UI_DIR/twl-observe.js"
  sed -i 's|<head>|<head><script src="./twl-observe.js"></script>|' "$TWL_UI_DIR/index.html"
}

# ---- sound: a private PulseAudio daemon, the null sink "e2e_sink" as default -----------------
e2e_pulse_start() {
  pulse_start e2e_sink && pactl set-sink-volume e2e_sink 50%
}
# tone_start SECONDS: a 440 Hz tone into the default sink in the background (tone_pid)
tone_start() {
  sox -q -n -t raw -r 48000 -e floating-point -b 32 -c 1 - synth "$1" sine 440 vol 0.5 |
    pacat --format=float32le --rate=48000 --channels=1 &
  tone_pid=$!
  desktop_pids+=("$tone_pid")
}
# The tone's generator ends with its pipe.
tone_stop() { kill "$tone_pid" 2>/dev/null; wait "$tone_pid" 2>/dev/null; }

# ---- loopback stand-ins for the cover services and the release service ------------------------
e2e_services_start() {
  services_log=$desktop_root/services.log
  : >"$services_log"
  python3 "$e2e_here/services.py" "$services_log" >"$desktop_root/services.ports" &
  desktop_pids+=($!)
  wait_for 10 test -s "$desktop_root/services.ports" || return 1
  local itunes netease deezer release
  read -r itunes netease deezer release <<<"$(sed 's/[a-z]*=//g' "$desktop_root/services.ports")"
  itunes_base=http://127.0.0.1:$itunes
  export TWL_ITUNES_URL=$itunes_base TWL_NETEASE_URL=http://127.0.0.1:$netease
  export TWL_DEEZER_URL=http://127.0.0.1:$deezer TWL_NETEASE_REFERER=http://127.0.0.1:$netease
  export TWL_NETEASE_DEFAULT_COVER=http://127.0.0.1:$netease/default.png
  export TWL_RELEASE_URL=http://127.0.0.1:$release/release
}

# ---- the latency probe's target: a loopback port that is open or closed ------------------------
e2e_probe_start() {
  probe_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  export TWL_PROBE_ENDPOINT=127.0.0.1:$probe_port
  probe_up
}
probe_up() {  # accept and close every connection on the probe port
  [ -n "${probe_pid:-}" ] && kill -0 "$probe_pid" 2>/dev/null && return 0
  python3 -c '
import socket, sys
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", int(sys.argv[1])))
s.listen(64)
print("up", flush=True)
while True:
    s.accept()[0].close()
' "$probe_port" >"$desktop_root/probe.out" 2>&1 &
  probe_pid=$!
  desktop_pids+=("$probe_pid")
  wait_for 20 grep -q up "$desktop_root/probe.out"
}
probe_down() {  # nothing listens: connections are refused
  kill "$probe_pid" 2>/dev/null
  wait "$probe_pid" 2>/dev/null
  probe_pid=""
  : >"$desktop_root/probe.out"
}

# ---- notifications: a daemon that owns the name, so notify-send sends ------------------------
e2e_notifications_start() {
  notifications_received=$desktop_root/received
  : >"$notifications_received"
  /usr/bin/python3 "$e2e_here/../notification_daemon.py" "$notifications_received" &
  desktop_pids+=($!)
  wait_for 10 bus_name_owned org.freedesktop.Notifications
}

# ---- a fake MPRIS player: player_start ARGS... (tests/fake_mpris_player.py's arguments after
# NAME and LOG); its received calls are in $player_calls. Its bus name is one the "netease"
# choice matches.
player_start() {
  player_calls=$desktop_root/player.calls
  player_start_named netease.e2e "$player_calls" --desktop-entry netease-cloud-music "$@"
}
# player_start_named NAME LOG ARGS...: another one, owning org.mpris.MediaPlayer2.NAME
player_start_named() {
  : >"$2"
  /usr/bin/python3 "$e2e_here/../fake_mpris_player.py" "$@" &
  player_pid=$!
  desktop_pids+=("$player_pid")
  wait_for 10 bus_name_owned "org.mpris.MediaPlayer2.$1"
}
# player_tell NAME METHOD: calls Play, Pause, Stop... on that player, as another program would
player_tell() {
  gdbus call --session --dest "org.mpris.MediaPlayer2.$1" --object-path /org/mpris/MediaPlayer2 \
    --method "org.mpris.MediaPlayer2.Player.$2" >/dev/null
}

# ---- a private link the program counts (root and namespaces only) -----------------------------
# tests/gui/private_link.sh: a veth pair the program counts like a network card, and `traffic`.
# Sets link_ready=1 when made.
source "$e2e_here/../gui/private_link.sh"
link_ready=0
e2e_link_start() {
  if ! private_link_possible; then
    echo "note: no network and mount namespaces here: no private link"
    return 1
  fi
  private_link_start twle || return 1
  link_ready=1
}

# launch OUTPUT [ARGS...]: the installed program in the background (program_pid), inside the
# mount namespace with the private link when there is one. Standard error goes to OUTPUT (with
# the pages' console when TWL_DEV_CONSOLE=1: the observer's reports), standard output to
# OUTPUT.stdout.
launch() {
  local out=$1
  shift
  if [ "$link_ready" = 1 ]; then
    run_in_link_view "$program" "$@" >"$out.stdout" 2>"$out" &
  else
    "$program" "$@" >"$out.stdout" 2>"$out" &
  fi
  program_pid=$!
  desktop_pids+=("$program_pid")
  program_out=$out
  rm -f "$out.quit"
}
# quit: "强制退出" from the tray menu; the program's exit status. How much the program had
# written on standard error when it was chosen goes to OUTPUT.quit.
quit() { tray_quit e2e_mark_quit; }
e2e_mark_quit() { stat -c %s "$program_out" >"$program_out.quit"; }
# before_quit OUTPUT: the program's standard error until "强制退出" was chosen (to the end of
# the line then being written); all of it when the run was not ended that way. What follows is
# not the program's: its pages' web process outlives the host for a moment, and the pages'
# calls the host had not answered then end in their logged errors.
before_quit() {
  local size
  size=$(cat "$1.quit" 2>/dev/null) || { cat "$1"; return; }
  head -c "$size" "$1"
  [ "$size" -gt 0 ] && [ -n "$(tail -c +"$size" "$1" | head -c 1)" ] &&
    tail -c +"$((size + 1))" "$1" | head -n 1
  return 0
}
# unexpected_stderr OUTPUT: the program's standard error lines until it was asked to quit that
# are neither expected nor the pages' console logs (their warnings and errors count)
unexpected_stderr() {
  before_quit "$1" | grep -avE "$e2e_expected_stderr|^twl://[^ ]*: CONSOLE (LOG|INFO|DEBUG) "
}
# check_stderr OUTPUT...: one check per run that nothing unexpected reached standard error
check_stderr() {
  local f after
  for f in "$@"; do
    check "nothing unexpected on standard error ($(basename "$f"))" not unexpected_stderr "$f"
    after=$(($(wc -c <"$f") - $(before_quit "$f" | wc -c)))
    [ "$after" -gt 0 ] && echo "  (not checked: $after bytes written after 强制退出 was chosen)" &&
      tail -c "$after" "$f" | head -n 5 | sed 's/^/    /'
  done
  return 0
}

# ---- observing -----------------------------------------------------------------------------
# seen OUTPUT KEY: the last value the observer reported for KEY
seen() { sed -n "s/.*TWLTEST $2 //p" "$1" | tail -n 1; }
seen_pair() { echo "$(seen "$1" "$2") $(seen "$1" "$3")"; }  # seen_pair OUTPUT KEY1 KEY2
seen_is() { [ "$(seen "$1" "$2")" = "$3" ]; }
seen_ever() { grep -aqF "TWLTEST $2 $3" "$1"; }
size_is() { [ "$(client_size "$1")" = "$2" ]; }
# click_at WINDOW OUTPUT KEY: a real click on the control the observer located in that window
click_at() {
  local at x y w h
  at=$(seen "$2" "$3")
  [ -n "$at" ] && [ "$at" != - ] || { echo "  ($3 not located)"; return 1; }
  read -r x y w h <<<"$(geometry "$1")"
  pointer_click $((x + ${at%,*})) $((y + ${at#*,})) || return 1
  sleep 0.3
}
# shot NAME [WINDOW [MARGIN]]: a screenshot (of the whole screen, or of a window and a margin
# around it), saved as $shots/NAME.png and named in the log
shot() {
  local file=$shots/$1.png x y w h m=${3:-20}
  import -window root "$desktop_root/screen.png" 2>/dev/null || return 1
  if [ -n "${2:-}" ]; then
    read -r x y w h <<<"$(geometry "$2")"
    convert "$desktop_root/screen.png" -crop "$((w + 2 * m))x$((h + 2 * m))+$((x - m < 0 ? 0 : x - m))+$((y - m < 0 ? 0 : y - m))" +repage "$file"
  else
    cp "$desktop_root/screen.png" "$file"
  fi
  echo "screenshot $file"
}
# stored KEY: a value in the pages' local storage on disk, "absent" when missing
stored() {
  python3 - "$XDG_DATA_HOME/app.tidewell.island/webview/localstorage/twl_localhost_0.localstorage" "$1" <<'PY'
import sqlite3, sys
try:
    row = sqlite3.connect(sys.argv[1]).execute(
        "SELECT value FROM ItemTable WHERE key = ?", (sys.argv[2],)).fetchone()
except sqlite3.Error:
    row = None
print(bytes(row[0]).decode("utf-16-le") if row else "absent")
PY
}
stored_is() { [ "$(stored "$1")" = "$2" ]; }

# Sourced first by the window scenarios (run by ctest with TWL_PROGRAM): the program's path, the
# private desktop, the named checks and the waits.
#   real_pages_desktop   the desktop with a compositor, a live latency probe and a flat background,
#                        for the program's embedded pages with their console on standard error;
#                        screenshots go to $shots (TWL_SHOT_DIR keeps them)
here=$(cd "$(dirname "$0")" && pwd)
program=${TWL_PROGRAM:?path of tidewell}
source "$here/../lib/desktop.sh"
source "$here/checks.sh"

real_pages_desktop() {
  export TWL_ENV_COMPOSITOR=1
  desktop_start || return 1
  probe_listener_start || return 1
  xsetroot -solid '#5b6b7d'
  export TWL_DEV_CONSOLE=1
  unset TWL_UI_DIR
  shots=${TWL_SHOT_DIR:-$desktop_root/shots}
  mkdir -p "$shots"
}

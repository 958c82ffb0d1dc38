#!/usr/bin/env bash
# tidewell's answers that need no desktop: help, version and an unknown option, on a console
# without a display or session bus. Usage: tidewell_cli.sh PROGRAM VERSION
set -u
program=${1:?program}
version=${2:?version}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/gui/checks.sh"
scratch=$(mktemp -d /tmp/twl-cli-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
chmod 700 "$scratch"

# run ARGS...: the program with no display; status, stdout and stderr in $status, $out, $err
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$scratch" \
    timeout 10 "$program" "$@" >"$scratch/out" 2>"$scratch/err"
  status=$?
  out=$(cat "$scratch/out")
  err=$(cat "$scratch/err")
}

for args in "--help" "-h" "--autostart --help"; do
  run $args
  check "$args: exit 0 ($status)" test "$status" = 0
  check "$args: the usage on standard output" grep -q '^Usage: tidewell \[--autostart\]' <<<"$out"
  check "$args: nothing on standard error" test -z "$err"
done
run --help
for option in --autostart --help --version; do
  check "--help lists $option" grep -q -- "$option" <<<"$out"
done

for args in "--version" "-V"; do
  run $args
  check "$args: exit 0 ($status)" test "$status" = 0
  check "$args: \"tidewell $version\" ($out)" test "$out" = "tidewell $version"
  check "$args: nothing on standard error" test -z "$err"
done

# Help and version win wherever they stand; any other option is ignored, so these still answer.
for args in "--no-such-option --help" "--autostart=1 -V"; do
  run $args
  check "$args: exit 0 ($status)" test "$status" = 0
  check "$args: an answer on standard output" test -n "$out"
done

# Without a display a plain start still fails as it did, with a reason; an unknown option
# is named first and does not change that.
run --autostart
check "no display: exit 1 ($status)" test "$status" = 1
check "no display: a reason on standard error ($err)" test -n "$err"
run --Autostart
check "no display, --Autostart: exit 1, not 2 ($status)" test "$status" = 1
check "  the option named ($err)" grep -qxF "tidewell: ignoring unknown option --Autostart" <<<"$err"
finish

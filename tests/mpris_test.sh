#!/usr/bin/env bash
# Starts a private D-Bus session bus, runs the MPRIS tests on it, then checks through twl-invoke
# that a fake player's track, its file:// cover and the controls reach the host's commands.
# Stops the bus and every player it started, whatever happens.
set -u
tests=${1:?path of the test program}
invoke=${2:?path of twl-invoke}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
bus_pid="" player_pid=""
cleanup() {
  [ -n "$player_pid" ] && kill "$player_pid" 2>/dev/null && wait "$player_pid" 2>/dev/null
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null && wait "$bus_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# No outside address is ever asked: every service is a closed loopback port.
export TWL_PROBE_ENDPOINT=127.0.0.1:9 TWL_ITUNES_URL=http://127.0.0.1:9
export TWL_NETEASE_URL=http://127.0.0.1:9 TWL_NETEASE_REFERER=http://127.0.0.1:9
export TWL_NETEASE_DEFAULT_COVER=http://127.0.0.1:9/d.jpg TWL_DEEZER_URL=http://127.0.0.1:9

dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/address" &
bus_pid=$!
for _ in $(seq 100); do [ -s "$work/address" ] && break; sleep 0.05; done
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/address")
if [ -z "$DBUS_SESSION_BUS_ADDRESS" ]; then echo "the private session bus did not start"; exit 1; fi
export DBUS_SESSION_BUS_ADDRESS
export TWL_FAKE_MPRIS_PLAYER="$here/fake_mpris_player.py"
export TWL_SILENT_BUS_NAME="$here/silent_bus_name.py"

"$tests" || exit 1

# twl-invoke against one fake player.
printf '\377\330\377\340JFIF' >"$work/cover.jpg"
/usr/bin/python3 "$here/fake_mpris_player.py" cloudmusic "$work/controls.log" \
  --title "晴天" --artist "周杰伦" --artist "Guest" --status Playing \
  --art-url "file://$work/cover.jpg" &
player_pid=$!
for _ in $(seq 100); do
  [ "$("$invoke" fetch_netease_music_info 2>/dev/null)" != null ] && break
  sleep 0.05
done
failures=0
check() {  # check WHAT EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then echo "FAIL: $1: expected '$2', got '$3'"; failures=$((failures + 1)); fi
}
check track '["晴天","周杰伦, Guest",true]' "$("$invoke" fetch_netease_music_info)"
check cover '"data:image/jpeg;base64,/9j/4EpGSUY="' \
  "$("$invoke" get_random_cover_url '{"songName":"x","artistName":"y"}')"
check control null "$("$invoke" control_system_media '{"action":"next"}')"
for _ in $(seq 40); do [ -s "$work/controls.log" ] && break; sleep 0.05; done
check "control received" Next "$(cat "$work/controls.log" 2>/dev/null)"
[ "$failures" = 0 ] && echo "twl-invoke media checks passed"
exit "$failures"

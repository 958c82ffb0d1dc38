#!/usr/bin/env bash
# twl-invoke.exe on the Windows backends under Wine: answers, exit statuses and the latency probe
# against a loopback listener and a closed loopback port. Run by run_under_wine.sh, which makes
# the prefix and exports WINELOADER.
#   run_under_wine.sh twl_invoke_test.sh TWL-INVOKE.EXE
set -u
invoke=$1
wine=${WINELOADER:?run this under run_under_wine.sh}
work=$(mktemp -d /tmp/twl-invoke-wine-XXXXXX)
listener=
cleanup() {
  [ -n "$listener" ] && kill "$listener" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A listener on loopback that accepts and holds connections; it writes its port once bound.
python3 - "$work/port" <<'PY' &
import socket, sys
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(16)
open(sys.argv[1] + ".tmp", "w").write(str(s.getsockname()[1]))
import os
os.rename(sys.argv[1] + ".tmp", sys.argv[1])
held = []
while True:
    held.append(s.accept()[0])
PY
listener=$!
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
open_port=$(cat "$work/port")
# A port nothing listens on: bound once to learn a free number, then closed.
closed_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')

failures=0
expect() {  # expect STATUS PATTERN STREAM -- ARGS...
  local status=$1 pattern=$2 stream=$3
  shift 4
  local out err code
  "$wine" "$invoke" "$@" >"$work/out" 2>"$work/err"
  code=$?
  # The console's line ends are CRLF.
  out=$(tr -d '\r' <"$work/out")
  err=$(tr -d '\r' <"$work/err")
  local text=$out
  [ "$stream" = err ] && text=$err
  if [ "$code" != "$status" ] || ! grep -qE -- "$pattern" <<<"$text"; then
    echo "FAIL: twl-invoke.exe $* -> status $code, stdout '$out', stderr '$err'"
    failures=$((failures + 1))
  else
    echo "ok: twl-invoke.exe $* -> $code ${text%%$'\n'*}"
  fi
}

expect 0 '^\[[0-9]+,[0-9]+\]$' out -- get_network_stats
# Processor load (null when unreadable), memory in use and in all.
expect 0 '^\[([0-9.e+-]+|null),[0-9]+,[1-9][0-9]*\]$' out -- get_hardware_stats
expect 0 '"facilities"' out -- --list
expect 1 'not found' err -- no_such_command
expect 2 'usage' err -- --list get_network_stats
TWL_PROBE_ENDPOINT=127.0.0.1:$open_port expect 0 '^[0-9]+$' out -- get_network_latency
TWL_PROBE_ENDPOINT=127.0.0.1:$closed_port expect 1 '^Timeout$' err -- get_network_latency
# An invalid setting counts as unreachable, never as the built-in address.
TWL_PROBE_ENDPOINT=not-an-endpoint expect 1 '^Timeout$' err -- get_network_latency

# The user's display language, which Wine takes from the locale it runs in.
LC_ALL=C.UTF-8 expect 0 '^"en"$' out -- get_system_language
LC_ALL=zh_CN.UTF-8 expect 0 '^"zh-CN"$' out -- get_system_language
# The choice is kept in %APPDATA%, a later one written over the earlier; a wrong one is refused.
expect 0 '^null$' out -- set_language '{"choice":"en"}'
expect 0 '^null$' out -- set_language '{"choice":"zh-CN"}'
expect 1 'choice' err -- set_language '{"choice":"fr"}'
kept=$(find "${WINEPREFIX:?}/drive_c/users" -path '*/AppData/Roaming/app.tidewell.island/language')
if [ "$(tr -d '\r\n' <"$kept" 2>/dev/null)" = zh-CN ] &&
  [ "$(find "$(dirname "$kept")" -type f | wc -l)" = 1 ]; then
  echo "ok: the choice is kept alone in $kept"
else
  echo "FAIL: the kept choice: '$kept' holds '$(cat "$kept" 2>/dev/null)'"
  failures=$((failures + 1))
fi

[ "$failures" = 0 ] && echo "twl-invoke.exe: all checks passed"
exit "$failures"

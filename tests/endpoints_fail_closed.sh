#!/usr/bin/env bash
# An empty or malformed endpoint variable never falls back to the built-in address: the probe
# fails with "Timeout", the variable is named once on stderr, and no connection is tried to any
# address, neither to a loopback listener that a loose reading would reach (it must see nothing)
# nor anywhere else (every connect() the process makes, traced with strace).
set -u
invoke=${TWL_INVOKE:?path of twl-invoke}
work=$(mktemp -d /tmp/twl-endpoints-XXXXXX)
listener_pid=
cleanup() {
  [ -n "$listener_pid" ] && kill "$listener_pid" 2>/dev/null && wait "$listener_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Counts the connections it accepts, one line per connection.
/usr/bin/python3 -c '
import socket, sys
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(16)
open(sys.argv[1] + ".tmp", "w").write(str(s.getsockname()[1]))
__import__("os").rename(sys.argv[1] + ".tmp", sys.argv[1])
while True:
    c, _ = s.accept()
    open(sys.argv[2], "a").write("connection\n")
    c.close()
' "$work/port" "$work/accepted" &
listener_pid=$!
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(cat "$work/port")
touch "$work/accepted"
accepted() { wc -l <"$work/accepted"; }

# A build with the sanitizers cannot look for leaks while it is traced.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

# Every other endpoint at loopback; the one under test is set by each case.
loopback=(TWL_ITUNES_URL=http://127.0.0.1:9 TWL_NETEASE_URL=http://127.0.0.1:9
  TWL_NETEASE_REFERER=http://127.0.0.1:9 TWL_NETEASE_DEFAULT_COVER=http://127.0.0.1:9/c.jpg
  TWL_DEEZER_URL=http://127.0.0.1:9 TWL_RELEASE_URL=http://127.0.0.1:9/release)

# probe VALUE: twl-invoke get_network_latency under strace; sets status, out, err, inet.
probe() {
  env "${loopback[@]}" TWL_PROBE_ENDPOINT="$1" \
    strace -f -qq -e trace=connect -o "$work/trace" "$invoke" get_network_latency \
    >"$work/out" 2>"$work/err"
  status=$?
  out=$(cat "$work/out") err=$(cat "$work/err")
  inet=$(grep -E 'AF_INET6?' "$work/trace")
}

# The listener works: a valid loopback endpoint reaches it.
before=$(accepted)
probe "127.0.0.1:$port"
[ "$status" = 0 ] && [[ $out =~ ^[0-9]+$ ]] || fail "valid endpoint: status $status, '$out' '$err'"
[ "$(accepted)" -gt "$before" ] || fail "the listener saw the valid probe's connection"
grep -q "inet_addr(\"127.0.0.1\")" <<<"$inet" || fail "strace sees the valid probe's connect"

cases=("" " " "127.0.0.1:$port " " 127.0.0.1:$port" "127.0.0.1:0$port" "127.0.0.1:${port}x"
  "127.0.0.01:$port" "127.0.0.1" "127.0.0.1:" ":$port" "localhost:$port" "127.0.0.1:$port/x"
  "127.0.0.1:99999" $'127.0.0.1:'"$port"$'\n' "http://127.0.0.1:$port")
for value in "${cases[@]}"; do
  shown=$(printf '%q' "$value")
  before=$(accepted)
  probe "$value"
  [ "$status" = 1 ] && [ "$err" != "${err%Timeout}" ] || fail "$shown: status $status, stderr '$err'"
  [ "$(grep -c 'TWL_PROBE_ENDPOINT is empty or malformed' <<<"$err")" = 1 ] ||
    fail "$shown: not named exactly once on stderr: '$err'"
  [ -z "$inet" ] || fail "$shown: connect() tried: $inet"
  sleep 0.1
  [ "$(accepted)" = "$before" ] || fail "$shown: the loopback listener saw a connection"
done

# The same rule for every endpoint variable: each bad one named once, nothing tried but the
# valid probe.
bad_all=(TWL_ITUNES_URL= TWL_NETEASE_URL="ftp://x" TWL_NETEASE_REFERER=" "
  TWL_NETEASE_DEFAULT_COVER="127.0.0.1:9" TWL_DEEZER_URL="http://127.0.0.1:9/path?q"
  TWL_RELEASE_URL="")
env "${bad_all[@]}" TWL_PROBE_ENDPOINT="127.0.0.1:$port" \
  strace -f -qq -e trace=connect -o "$work/trace" "$invoke" get_network_latency \
  >"$work/out" 2>"$work/err"
for setting in "${bad_all[@]}"; do
  name=${setting%%=*}
  [ "$(grep -c "$name is empty or malformed" "$work/err")" = 1 ] || fail "$name not named once"
done
others=$(grep -E 'AF_INET6?' "$work/trace" | grep -v "htons($port), sin_addr=inet_addr(\"127.0.0.1\")")
[ -z "$others" ] || fail "connect() to another address: $others"

[ "$failures" = 0 ] && echo "endpoints: ${#cases[@]} bad probe values and every variable fail closed"
exit "$failures"

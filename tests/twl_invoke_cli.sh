#!/usr/bin/env bash
# twl-invoke as people and scripts use it: exit status, stdout and stderr.
set -u
invoke=${TWL_INVOKE:?path of twl-invoke}
export TWL_PROBE_ENDPOINT=127.0.0.1:9
failures=0
expect() {  # expect STATUS PATTERN STREAM -- ARGS...
  local status=$1 pattern=$2 stream=$3; shift 4
  local out err code
  out=$("$invoke" "$@" 2>/tmp/twl_invoke_err.$$); code=$?
  err=$(cat /tmp/twl_invoke_err.$$)
  local text=$out; [ "$stream" = err ] && text=$err
  if [ "$code" != "$status" ] || ! grep -qE -- "$pattern" <<<"$text"; then
    echo "FAIL: twl-invoke $* -> status $code, stdout '$out', stderr '$err'"
    failures=$((failures + 1))
  fi
}
expect 1 'x.*set_window_bounds|set_window_bounds.*`x`' err -- set_window_bounds '{"x":10.5,"y":0,"width":1,"height":1}'
expect 1 'x' err -- set_window_bounds '{"x":3000000000,"y":0,"width":1,"height":1}'
expect 1 'not found' err -- Get_network_stats
expect 0 '^null$' out -- start_island_animation '{"startWidth":150,"startHeight":34,"targetWidth":245,"targetHeight":38,"isPinned":false}'
expect 0 '^\[[-0-9.e]+(,[-0-9.e]+){4}\]$' out -- get_audio_spectrum
expect 0 '^\[[0-9]+,[0-9]+\]$' out -- get_network_stats
expect 0 '^\[([0-9.e+-]+|null),[0-9]+,[1-9][0-9]*\]$' out -- get_hardware_stats
expect 1 '^Timeout$' err -- get_network_latency
expect 0 '^false$' out -- is_widget_visible
expect 1 'player' err -- set_target_player '{"player":null}'
expect 1 'set_target_player' err -- set_target_player '{"player":'
# Repeated calls: one line per answer, failures included, exit 0 once all ran.
expect 0 '^false$' out -- --every 10 --count 2 is_widget_visible
expect 0 '^error: .*player' out -- --every 1 --count 2 set_target_player '{"player":null}'
expect 2 'usage' err -- --every 10 is_widget_visible
expect 2 'usage' err -- --every 10 --count 0 is_widget_visible
expect 2 'usage' err -- --every ten --count 2 is_widget_visible
expect 1 'not found' err -- --every 10 --count 2 no_such_command
# The contract as JSON; --list takes nothing else.
expect 0 '"facilities"' out -- --list
expect 2 'usage' err -- --list get_network_stats
# Help and version on standard output; the usage names every form the README gives.
expect 0 '^usage: twl-invoke COMMAND' out -- --help
expect 0 'twl-invoke --every MS --count N COMMAND' out -- -h
expect 0 'twl-invoke --list' out -- --help
expect 0 '^twl-invoke [0-9]+\.[0-9]+\.[0-9]+$' out -- --version
expect 2 'usage' err -- --help get_network_stats
lines=$("$invoke" --every 1 --count 3 set_target_player '{"player":null}' 2>/dev/null | grep -c '^error: ')
[ "$lines" = 3 ] || { echo "FAIL: --count 3 gave $lines error lines"; failures=$((failures + 1)); }
# A FIFO where the language file should be is not waited for (it held every start before the
# single-instance lock, and this tool too); set_language writes beside it and renames over it.
config=$(mktemp -d)
mkdir -p "$config/app.tidewell.island"
mkfifo "$config/app.tidewell.island/language"
for call in get_system_language "set_language {\"choice\":\"en\"}"; do
  # shellcheck disable=SC2086
  out=$(XDG_CONFIG_HOME=$config timeout 10 "$invoke" $call 2>&1); code=$?
  [ "$code" = 0 ] || { echo "FAIL: a FIFO at the language file: $call -> status $code ($out)"; failures=$((failures + 1)); }
done
lang=$config/app.tidewell.island/language
[ -f "$lang" ] && [ "$(cat "$lang")" = en ] ||
  { echo "FAIL: set_language did not replace the FIFO"; failures=$((failures + 1)); }
rm -rf "$config"
rm -f /tmp/twl_invoke_err.$$
[ "$failures" = 0 ] && echo "twl-invoke: all checks passed"
exit "$failures"

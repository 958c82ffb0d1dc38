#!/usr/bin/env bash
# The media and notification commands of twl-invoke.exe under Wine, which has none of the Windows
# Runtime classes they use: each must give its failure answer, and quickly (no wait runs to a
# long deadline), and the cover lookup must fall back to the network race and its placeholder.
# Run by run_under_wine.sh, which makes the prefix, exports WINELOADER and points every outside
# endpoint at a closed loopback port.
#   run_under_wine.sh winrt_commands_test.sh TWL-INVOKE.EXE
set -u
invoke=$1
wine=${WINELOADER:?run this under run_under_wine.sh}
work=$(mktemp -d /tmp/twl-winrt-wine-XXXXXX)
trap 'rm -rf "$work"' EXIT

# Starting a program under Wine takes well under a second here; a call that waited for a
# monitor to start, or hung, would show above this.
quick_ms=${TWL_WINRT_QUICK_MS:-3000}

failures=0
expect() {  # expect PATTERN MAX_MS -- ARGS...
  local pattern=$1 max_ms=$2
  shift 3
  local start code out elapsed
  start=$(date +%s%N)
  "$wine" "$invoke" "$@" >"$work/out" 2>"$work/err"
  code=$?
  elapsed=$((($(date +%s%N) - start) / 1000000))
  # One line per answer, read as one line of answers.
  out=$(tr -d '\r' <"$work/out" | paste -sd ' ')
  if [ "$code" != 0 ] || ! grep -qE -- "$pattern" <<<"$out" || [ "$elapsed" -gt "$max_ms" ]; then
    echo "FAIL: twl-invoke.exe $* -> status $code in $elapsed ms (at most $max_ms), stdout '$out'," \
      "stderr '$(tr -d '\r' <"$work/err")'"
    failures=$((failures + 1))
  else
    echo "ok: twl-invoke.exe $* -> ${out:0:60} in $elapsed ms"
  fi
}

# Warm the prefix once, so that the first measured start is not the prefix's first.
"$wine" "$invoke" --list >/dev/null 2>&1

expect '^null$' "$quick_ms" -- fetch_netease_music_info
expect '^null$' "$quick_ms" -- control_system_media '{"action":"play_pause"}'
expect '^null$' "$quick_ms" -- fetch_latest_notification
# Polled as the island does: still nothing, each call on its own.
expect '^null null null$' $((quick_ms + 1000)) -- --every 300 --count 3 fetch_latest_notification
# No thumbnail: the three cover services (closed ports) fail, the placeholder follows the 3 s
# deadline.
expect '^"data:image/' $((quick_ms + 3000)) -- get_random_cover_url '{"songName":"Hello","artistName":"Ad"}'

[ "$failures" = 0 ] && echo "media and notification commands under Wine: all checks passed"
exit "$failures"

#!/usr/bin/env bash
# tidewell.exe on a machine without the web engine's runtime (a fresh Wine prefix has none): it
# shows a message box titled with the product name, opens no window of its own, and ends with
# status 1 once the box is dismissed; its text is in the display language (Chinese, followed by
# the English text, or English alone). Run by run_under_wine.sh, which makes the prefix and the
# private display and exports WINELOADER.
#   run_under_wine.sh start_without_runtime.sh TIDEWELL.EXE
set -euo pipefail
program=$1
wine=${WINELOADER:?run this under run_under_wine.sh}
command -v xdotool >/dev/null || { echo "xdotool missing (Debian package xdotool)" >&2; exit 1; }

fail() {
  echo "start_without_runtime: $*" >&2
  exit 1
}
# Windows of the program itself (their titles), the box's title, on the private display.
windows_named() { xdotool search --name "$1" 2>/dev/null || true; }

log=$(mktemp)
trap 'rm -f "$log"' EXIT

# without_runtime LOCALE TEXT: one start in LOCALE (Wine's display language follows it); what
# it says on standard error, as in its box, holds TEXT.
without_runtime() {
  LC_ALL=$1 "$wine" "$program" 2>"$log" &
  pid=$!

  box=
  for _ in $(seq 300); do
    box=$(windows_named '^Tidewell Pro$' | head -n 1)
    [ -n "$box" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$box" ] || { cat "$log" >&2; fail "no message box appeared"; }
  echo "start_without_runtime: message box shown ($1)"
  [ -z "$(windows_named '^TWL')" ] || fail "a window of the program exists beside the message box"

  # Return presses the box's default button; pressed again should the first press land before
  # the box has the keyboard focus.
  for _ in 1 2 3; do
    xdotool windowfocus --sync "$box" 2>/dev/null || true
    xdotool key --clearmodifiers Return
    for _ in $(seq 30); do kill -0 "$pid" 2>/dev/null || break 2; sleep 0.1; done
  done
  status=0
  kill -0 "$pid" 2>/dev/null && fail "the program did not end after the box was dismissed"
  wait "$pid" || status=$?
  [ "$status" = 1 ] || fail "exit status $status, expected 1"
  grep -q '^tidewell: ' "$log" || fail "no error on standard error"
  echo "start_without_runtime: exit status 1, said: $(grep -m1 '^tidewell: ' "$log")"
  grep -qF "$2" "$log" || fail "the text is not the one for $1"
  [ -z "$(windows_named '^Tidewell Pro$')$(windows_named '^TWL')" ] || fail "a window was left"
}

# In Chinese with the English text after it; in English alone.
without_runtime zh_CN.UTF-8 "需要 Microsoft Edge WebView2 运行时"
without_runtime C.UTF-8 "needs the Microsoft Edge WebView2 Runtime"
if grep -qP '[\x{4e00}-\x{9fff}]' "$log"; then fail "Chinese in the English text"; fi
echo "start_without_runtime: passed"

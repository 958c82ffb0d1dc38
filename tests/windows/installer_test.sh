#!/usr/bin/env bash
# The installer under Wine: a silent per-user install puts the program, its uninstaller, a
# Start-menu entry and the uninstall key in place; the silent uninstall removes them and the
# start-at-logon value, and leaves the rest of the Run list alone. Run by run_under_wine.sh.
#   run_under_wine.sh installer_test.sh INSTALLER.exe PRODUCT_NAME APP_ID RUN_VALUE
set -u
installer=$1 product=$2 app_id=$3 run_value=$4
wine=${WINELOADER:?run this under run_under_wine.sh}
wineserver=$(dirname "$wine")/wineserver
uninstall_key="HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$app_id"
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'

failures=0
check() {  # check DESCRIPTION COMMAND...
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; failures=$((failures + 1)); fi
}
win() { "$wine" "$@" 2>/dev/null | tr -d '\r'; }
unix_path() { win winepath -u "$(win cmd /c echo "$1")"; }
has_value() { win reg query "$1" /v "$2" | grep -q "$2"; }
no_value() { ! has_value "$@"; }
# The uninstaller runs from a copy of itself in the temporary folder and returns at once.
wait_for_wine() { "$wineserver" -w; }

folder=$(unix_path '%LOCALAPPDATA%')/Programs/Tidewell
start_menu=$(unix_path '%APPDATA%')"/Microsoft/Windows/Start Menu/Programs"

"$wine" "$installer" /S
status=$?
wait_for_wine
check "the installer ends with status 0 (got $status)" test "$status" = 0
check "the program is installed as tidewell.exe" \
  bash -c '[ "$(head -c 2 "$1")" = MZ ]' _ "$folder/tidewell.exe"
check "the uninstaller is installed" test -f "$folder/uninstall.exe"
check "the Start-menu entry exists" test -f "$start_menu/$product.lnk"
check "the uninstall key names the program" \
  bash -c '"$1" reg query "$2" /v DisplayName 2>/dev/null | grep -qF "$3"' _ "$wine" "$uninstall_key" "$product"
check "the uninstall key starts the installed uninstaller" \
  bash -c '"$1" reg query "$2" /v UninstallString 2>/dev/null | grep -qiF "Programs\\Tidewell\\uninstall.exe"' \
  _ "$wine" "$uninstall_key"

# What the program writes when start at logon is on, and a value of someone else's.
win reg add "$run_key" /v "$run_value" /d "\"C:\\somewhere\\tidewell.exe\" --autostart" /f >/dev/null
win reg add "$run_key" /v OtherProgram /d 'C:\other.exe' /f >/dev/null
check "the Run value is set before uninstalling" has_value "$run_key" "$run_value"

"$wine" "$folder/uninstall.exe" /S
status=$?
wait_for_wine
check "the uninstaller ends with status 0 (got $status)" test "$status" = 0
check "the program is removed" test ! -e "$folder/tidewell.exe"
check "the uninstaller is removed" test ! -e "$folder/uninstall.exe"
check "the empty install folder is removed" test ! -e "$folder"
check "the Start-menu entry is removed" test ! -e "$start_menu/$product.lnk"
check "the uninstall key is removed" bash -c '! "$1" reg query "$2" >/dev/null 2>&1' _ "$wine" "$uninstall_key"
check "the Run value is removed" no_value "$run_key" "$run_value"
check "another program's Run value is kept" has_value "$run_key" OtherProgram

[ "$failures" = 0 ] && echo "installer: all checks passed"
exit "$failures"

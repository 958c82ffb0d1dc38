#!/usr/bin/env bash
# The program on a private desktop (Xvfb, openbox, trayer, session bus): both windows, the
# bridge, page events, one local storage across restarts, close-to-hide, the tray's left click
# and quit item, the single instance and the start-at-logon entry.
set -u
source "$(dirname "$0")/scenario.sh"
desktop_start || exit 1
mkdir -m 700 "$desktop_root/other-runtime"

# The program runs from a folder with a blank in its name: the autostart entry must cope.
apps="$desktop_root/my apps"
mkdir -p "$apps"
cp "$program" "$apps/tidewell"
program="$apps/tidewell"
export TWL_UI_DIR=$here/pages TWL_DEV_CONSOLE=1
out=$desktop_root/run1.out

# Arguments it does not know are ignored, the toolkit's own too: neither a capitalised
# --Autostart nor one with a value is a start at logon, and --display does not move it.
start_program "$out" --Autostart --autostart=1 --display=:99 file
main=$(window_id "TWL 控制台") && widget=$(window_id "TWL Widget")
check "both windows exist" test -n "$main" -a -n "$widget"
check "main shown on a normal start" wait_for 10 is_viewable "$main"
for ignored in "unknown option --Autostart" "unknown option --autostart=1" \
  "unknown option --display=:99" "argument file"; do
  check "names the ignored $ignored" grep -qxF "tidewell: ignoring $ignored" "$out"
done
check "widget hidden until its page shows it" not is_viewable "$widget"
check "main 700x550" test "$(client_size "$main")" = "700x550"
check "widget 210x36" test "$(client_size "$widget")" = "210x36"
check "main centred" is_centred "$main"
check "main focused" wait_for 5 is_active "$main"
check "one tray icon" wait_for 10 output_is 1 tray_icon_count

check "bridge installed before the page script" wait_for 10 grep -q "TWLTEST main bridge-before-page object main" "$out"
check "widget bridge label" grep -q "TWLTEST widget bridge-before-page object widget" "$out"
check "invoke reaches the host" wait_for 10 grep -q 'TWLTEST main version ok "2.3.9"' "$out"
check "unknown name rejected" grep -qF 'TWLTEST main unknown err command `shell_execute` not found' "$out"
check "command answered by the dispatcher" grep -qE 'TWLTEST widget stats ok \[[0-9]+,[0-9]+\]' "$out"
check "bad argument rejected" grep -qE "TWLTEST main badargs err .*player" "$out"
check "window list" grep -q 'TWLTEST main window-list ok \["main","widget"\]' "$out"
check "unknown label" grep -q 'TWLTEST main bad-label err window not found' "$out"
check "file URL refused" grep -q 'TWLTEST main open-file-url err not allowed' "$out"
check "inner size in physical pixels" grep -q 'TWLTEST widget inner ok {"width":210,"height":36}' "$out"
check "page event main -> widget" wait_for 10 grep -q 'TWLTEST widget page-event {"from":"main"}' "$out"
check "page event widget -> main" wait_for 10 grep -q 'TWLTEST main page-event {"from":"widget"}' "$out"
check "widget sees main's storage" wait_for 10 grep -q "TWLTEST widget sees-runs 1" "$out"

# A host event sent from a thread other than the window thread reaches both pages.
"$program" --dev-emit test-host-event '{"n":[1,2.5,null]}'
check "host event to main" wait_for 10 grep -q 'TWLTEST main host-event {"n":\[1,2.5,null\]}' "$out"
check "host event to widget" wait_for 10 grep -q 'TWLTEST widget host-event {"n":\[1,2.5,null\]}' "$out"

# The island page shows its own window: undecorated, above the others, not in the taskbar.
"$program" --dev-emit test-show-widget null
check "widget shown by its page" wait_for 10 is_viewable "$widget"
check "widget above, skips taskbar" wait_for 5 has_state "$widget" _NET_WM_STATE_ABOVE _NET_WM_STATE_SKIP_TASKBAR
check "widget still 210x36 when shown" test "$(client_size "$widget")" = "210x36"
check "widget undecorated" test "$(xprop -id "$widget" _MOTIF_WM_HINTS | awk -F', ' '{print $3}')" = 0x0
# A close request on the island (the window manager's delete, Alt+F4) is ignored: a destroyed
# island could not come back until a restart.
python3 "$here/close_x11_window.py" "$widget"
xdotool windowactivate --sync "$widget" key --clearmodifiers alt+F4 2>/dev/null
sleep 1  # what is checked: the island is still there a second later
check "widget survives close requests" is_viewable "$widget"
check "still both windows after closing the island" test "$(window_count)" = 2

entry=$XDG_CONFIG_HOME/autostart/app.tidewell.island.desktop
check "autostart enabled by the page" wait_for 10 grep -q 'TWLTEST main autostart-after-enable ok true' "$out"
check "autostart entry runs this program" grep -qxF "Exec=\"$program\" --autostart" "$entry"

# A drag the page asks for once the button is up again (a very fast flick) starts nothing: with no
# release to end it, the island would follow the pointer until the next click.
origin() { geometry "$1" | cut -d' ' -f1-2; }
xdotool mousemove --sync 40 500
before=$(origin "$widget")
"$program" --dev-emit test-drag null
check "drag asked with the button up" wait_for 10 grep -q 'TWLTEST widget drag ok null' "$out"
xdotool mousemove --sync 300 560
sleep 0.3
xdotool mousemove --sync 340 600
sleep 0.5
check "island does not follow the pointer after a flick" test "$(origin "$widget")" = "$before"
xdotool key Escape  # ends a move that did start, for the checks that follow

# Second launch: hands over, exits 0, shows nothing of its own.
xdotool windowactivate --sync "$main" key --clearmodifiers alt+F4
check "close hides main" wait_for 5 not is_viewable "$main"
check "program still runs after close" kill -0 "$program_pid"
"$program" --autostart; status=$?
check "second launch exits 0" test "$status" = 0
"$program"; status=$?
check "second launch without arguments exits 0" test "$status" = 0
err=$("$program" --no-such-option 2>&1 >/dev/null); status=$?
check "second launch with an unknown option hands over, exits 0 ($status)" test "$status" = 0
check "  and names the option ($err)" test "$err" = "tidewell: ignoring unknown option --no-such-option"
sleep 1  # what is checked: the hand-overs add nothing within a second
check "still one tray icon" test "$(tray_icon_count)" = 1
check "still one pair of windows" test "$(window_count)" = 2
check "second launch does not show main" not is_viewable "$main"

# The tray's left click brings main back, restored and focused (also from minimised).
tray_click 1
check "tray left click shows main" wait_for 5 is_viewable "$main"
check "tray left click focuses main" wait_for 5 is_active "$main"
xdotool key Escape  # the menu opens on a left release too
xdotool windowminimize --sync "$main"
check "main minimised" wait_for 5 not is_viewable "$main"
tray_click 1
check "tray left click restores main" wait_for 5 is_viewable "$main"
check "restored main focused" wait_for 5 is_active "$main"
xdotool key Escape

# A page's popup menu answers the chosen item, or null when closed without a choice.
"$program" --dev-emit test-menu null
check "page menu pops up" wait_for 5 popup_menu_shown
xdotool key Down Return
check "page menu answers the chosen enabled item" wait_for 5 grep -q 'TWLTEST main menu ok "b"' "$out"
"$program" --dev-emit test-menu null
check "page menu pops up again" wait_for 5 popup_menu_shown
xdotool key Escape
check "page menu closed without choice answers null" wait_for 5 grep -q 'TWLTEST main menu ok null' "$out"

# Without a display the program cannot start: a message and a non-zero status.
err=$(XDG_RUNTIME_DIR=$desktop_root/other-runtime env -u DISPLAY "$program" 2>&1 >/dev/null)
status=$?
check "no display: non-zero status" test "$status" != 0
check "no display: message on stderr" grep -q "tidewell: cannot open the X11 display" <<<"$err"

# The start-at-logon entry goes away when the page disables it.
cp "$entry" "$desktop_root/saved.desktop"
"$program" --dev-emit test-disable-autostart null
check "autostart disabled by the page" wait_for 10 grep -q 'TWLTEST main autostart-after-disable ok false' "$out"
check "autostart entry removed" test ! -e "$entry"

# "强制退出" ends the program at once with status 0.
tray_click 3
sleep 0.5
xdotool key Down Return
wait_exit "$program_pid" 10; status=$?
check "quit item exits 0" test "$status" = 0
check "no window left" wait_for 5 output_is 0 window_count

# Started by the desktop's own launcher from the entry the page wrote: the quoting holds, the
# program gets exactly "--autostart", main stays hidden and the storage survived.
out2=$desktop_root/run2.out
/usr/bin/python3 - "$desktop_root/saved.desktop" >"$out2" 2>&1 <<'PY'
import sys
from gi.repository import Gio
Gio.DesktopAppInfo.new_from_filename(sys.argv[1]).launch([], None)
PY
main=$(window_id "TWL 控制台")
program_pid=$(xdotool getwindowpid "$main" 2>/dev/null)
[ -n "$program_pid" ] && desktop_pids+=("$program_pid")
check "launched from the entry" test -n "$program_pid"
check "entry passes exactly --autostart" \
  test "$(tr '\0' '\n' <"/proc/$program_pid/cmdline" 2>/dev/null)" = "$program"$'\n'"--autostart"
check "autostart: tray icon" wait_for 10 output_is 1 tray_icon_count
check "local storage survived the restart" wait_for 10 grep -q "TWLTEST main runs 2" "$out2"
check "autostart: main stays hidden" not is_viewable "$main"
tray_click 1
check "autostart: tray left click shows main" wait_for 5 is_viewable "$main"
check "autostart: main focused" wait_for 5 is_active "$main"
xdotool key Escape
kill "$program_pid"

finish

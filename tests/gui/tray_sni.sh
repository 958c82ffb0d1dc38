#!/usr/bin/env bash
# The tray on a StatusNotifierItem host: with a watcher on the session bus the program registers
# an item of its own (and no XEmbed icon); Activate shows the panel, the exported menu holds
# "强制退出", whose click ends the program with status 0.
set -u
source "$(dirname "$0")/scenario.sh"
desktop_start || exit 1
export TWL_UI_DIR=$here/pages

items=$desktop_root/items
: >"$items"
/usr/bin/python3 "$here/sni_watcher.py" "$items" >"$desktop_root/watcher.out" 2>&1 &
desktop_pids+=($!)
check "stand-in watcher up" wait_for 10 grep -q "watcher ready" "$desktop_root/watcher.out"

start_program "$desktop_root/run.out" --autostart
main=$(window_id "TWL 控制台")
check "item registered with the watcher" wait_for 10 test -s "$items"
service=$(head -n 1 "$items")
sni() { gdbus call --session --dest "$service" --object-path "$@" 2>&1; }
prop() { sni /StatusNotifierItem --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem "$1"; }

check "no XEmbed icon beside the item" test "$(tray_icon_count)" = 0
check "tooltip" grep -q "'Tidewell Pro'" <<<"$(prop ToolTip)"
check "title" grep -q "'Tidewell Pro'" <<<"$(prop Title)"
check "status active" grep -q "'Active'" <<<"$(prop Status)"
check "icon pixels 64x64" grep -q "(64, 64, " <<<"$(prop IconPixmap)"
check "menu exported" grep -q "objectpath '/MenuBar'" <<<"$(prop Menu)"
layout=$(sni /MenuBar --method com.canonical.dbusmenu.GetLayout -- 0 -1 '[]')
check "menu holds one item, 强制退出" grep -q "'label': <'强制退出'>" <<<"$layout"
menu_prop() { sni /MenuBar --method org.freedesktop.DBus.Properties.Get com.canonical.dbusmenu "$1"; }
# Both interfaces have a Status of their own.
check "menu status normal" grep -q "'normal'" <<<"$(menu_prop Status)"
check "menu version 3" grep -q "<uint32 3>" <<<"$(menu_prop Version)"
check "menu GetProperty of the item" grep -q "<'强制退出'>" \
  <<<"$(sni /MenuBar --method com.canonical.dbusmenu.GetProperty 1 label)"
check "main hidden at logon" not is_viewable "$main"

sni /StatusNotifierItem --method org.kde.StatusNotifierItem.Activate 0 0 >/dev/null
check "Activate shows main" wait_for 5 is_viewable "$main"
check "Activate focuses main" wait_for 5 is_active "$main"

sni /StatusNotifierItem --method org.kde.StatusNotifierItem.ContextMenu 100 100 >/dev/null
check "ContextMenu pops up the menu" wait_for 5 popup_menu_shown
xdotool key Escape

sni /MenuBar --method com.canonical.dbusmenu.Event 1 clicked '<"">' 0 >/dev/null
wait_exit "$program_pid" 10; status=$?
check "menu item click exits 0" test "$status" = 0
finish

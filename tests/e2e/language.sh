#!/usr/bin/env bash
# The host's own texts in the installed program under an English locale: the tray item's title,
# tooltip and menu (over D-Bus, through a stand-in StatusNotifierWatcher), the panel's window
# title and the volume message are English. `set_language` (the panel's language setting, here
# through the observer's hook) turns them all to Chinese at once, and the choice is kept: the
# next start is Chinese from the first moment. Usage: language.sh BUILD_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/environment.sh"
e2e_start "${1:?build folder}"
e2e_observed_pages
# The private desktop runs the other scenarios in Chinese; this one's system is English.
export LC_ALL=C.UTF-8
choice_file=$XDG_CONFIG_HOME/app.tidewell.island/language
kept() { cat "$choice_file" 2>/dev/null; }  # the choice the host keeps

items=$desktop_root/items
: >"$items"
/usr/bin/python3 "$here/../gui/sni_watcher.py" "$items" >"$desktop_root/watcher.out" 2>&1 &
desktop_pids+=($!)
check "stand-in tray watcher up" wait_for 10 grep -q "watcher ready" "$desktop_root/watcher.out"

sni() { gdbus call --session --dest "$service" --object-path "$@" 2>&1; }
prop() { sni /StatusNotifierItem --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem "$1"; }
menu_label() { sni /MenuBar --method com.canonical.dbusmenu.GetLayout -- 0 -1 '[]'; }
# has_text TEXT COMMAND...: the command's output holds TEXT (run anew each time)
has_text() {
  local text=$1
  shift
  grep -qF "$text" <<<"$("$@")"
}
title_is() { [ "$(xdotool getwindowname "$1" 2>/dev/null)" = "$2" ]; }
# started OUTPUT: the program launched, its tray item registered (service) and its panel (main)
started() {
  : >"$items"
  launch "$1"
  wait_for 10 test -s "$items" || return 1
  service=$(head -n 1 "$items")
}
# sni_quit: the tray menu's item clicked over D-Bus; the program's exit status
sni_quit() {
  e2e_mark_quit
  sni /MenuBar --method com.canonical.dbusmenu.Event 1 clicked '<"">' 0 >/dev/null
  wait_exit "$program_pid" 10
}

# ---- an English system, nothing chosen ---------------------------------------------------------
out=$desktop_root/run1.out
check "tray item registered" started "$out"
main=$(window_id "TWL Control Panel")
check "panel titled in English" test -n "$main"
check "tray menu: Quit" has_text "'label': <'Quit'>" menu_label
check "tray tooltip and title: the product" has_text "'Tidewell Pro'" prop ToolTip
widget=$(window_id "TWL Widget")
check "island at rest" wait_for 15 size_is "$widget" 150x34
# The volume watcher's first reading is its baseline: it is taken on its kept connection.
wait_for 10 pulse_client "$program_pid"
pactl set-sink-volume @DEFAULT_SINK@ 70%
check "volume message in English" wait_for 12 seen_is "$out" toast "System volume 70%"
# The panel gives the host its choice at its start: nothing chosen yet is "system".
check "the panel's start choice kept: system" \
  wait_for 10 output_is system kept

# ---- Chinese chosen: at once ---------------------------------------------------------------------
gdbus monitor --session --dest "$service" >"$desktop_root/signals" 2>&1 &
monitor_pid=$!
desktop_pids+=("$monitor_pid")
sleep 0.5
check "panel laid out, the language stand-in listening" \
  wait_for 10 grep -q "TWLTEST language-listener yes" "$out"
"$program" --dev-emit test-set-language '{"choice":"zh-CN"}'
check "set_language answered" wait_for 5 seen_is "$out" set-language zh-CN
check "tray menu relabelled: 强制退出" wait_for 5 has_text "'label': <'强制退出'>" menu_label
check "panel retitled: TWL 控制台" wait_for 5 title_is "$main" "TWL 控制台"
check "island keeps its title" title_is "$widget" "TWL Widget"
check "tray hosts told: the menu's layout" wait_for 5 grep -q "LayoutUpdated" "$desktop_root/signals"
check "tray hosts told: the item's label" grep -q "ItemsPropertiesUpdated.*强制退出" "$desktop_root/signals"
check "tray hosts told: the tooltip" grep -q "NewToolTip" "$desktop_root/signals"
check "choice saved" wait_for 5 output_is zh-CN kept
check "the first message has gone" wait_for 10 seen_is "$out" toast -
pactl set-sink-volume @DEFAULT_SINK@ 35%
check "later volume message in Chinese" wait_for 12 seen_is "$out" toast "当前系统音量 35%"
kill "$monitor_pid" 2>/dev/null
sni_quit; status=$?
check "quits through the tray item ($status)" test "$status" = 0
check_stderr "$out"

# ---- the next start keeps the choice ------------------------------------------------------------
out=$desktop_root/run2.out
check "started again" started "$out"
check "tray menu from the start: 强制退出" has_text "'label': <'强制退出'>" menu_label
check "panel titled in Chinese" test -n "$(window_id "TWL 控制台")"

# ---- back to the system's language ---------------------------------------------------------------
check "panel laid out again, the language stand-in listening" \
  wait_for 10 grep -q "TWLTEST language-listener yes" "$out"
"$program" --dev-emit test-set-language '{"choice":"system"}'
check "set_language answered (system)" wait_for 5 seen_is "$out" set-language system
check "tray menu back to Quit" wait_for 5 has_text "'label': <'Quit'>" menu_label
check "choice saved as system" wait_for 5 output_is system kept
sni_quit; status=$?
check "quits through the tray item ($status)" test "$status" = 0
check_stderr "$out"
finish

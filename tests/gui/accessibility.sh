#!/usr/bin/env bash
# Both windows over the accessibility bus (AT-SPI), as a screen reader meets them: the island's
# content reaches it as text, and every control of the main panel has a name. The other
# scenarios run with the bus off; this one turns it on.
set -u
source "$(dirname "$0")/scenario.sh"
pages=$here/../../ui/dist
[ -f "$pages/index.html" ] || { echo "FAIL the pages are not built (ui/dist)"; exit 1; }
# Debian's pyatspi belongs to the system's Python.
python=/usr/bin/python3
"$python" -c 'import pyatspi' 2>/dev/null || { echo "FAIL python3-pyatspi is not installed"; exit 1; }
desktop_start || exit 1
probe_listener_start || exit 1
# The session bus starts the accessibility bus on demand, in its own process group.
unset NO_AT_BRIDGE GTK_A11Y
export TWL_UI_DIR=$pages

"$program" >"$desktop_root/program.log" 2>&1 &
desktop_pids+=("$!")

tree=$desktop_root/tree.txt
read_tree() { timeout 60 "$python" "$here/atspi_tree.py" >"$tree" 2>&1; }
island_speed_read() { read_tree && grep -q '^island-text: .*下载速度 [0-9.]* [KM]\?B/s' "$tree"; }
panel_read() { read_tree && grep -q '^panel-controls: [1-9]' "$tree"; }

check "the island's speed reaches AT-SPI as text" wait_for 90 island_speed_read
check "the panel's controls reach AT-SPI" wait_for 60 panel_read
check "no control of the panel is unnamed" not grep -q '^unnamed:' "$tree"
cat "$tree"
finish

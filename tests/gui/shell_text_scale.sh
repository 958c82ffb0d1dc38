#!/usr/bin/env bash
# The desktop's larger text (GDK_DPI_SCALE=1.5): the main panel's window grows by the factor, so
# its page, zoomed as a whole, keeps the layout of its 700x550 window; the island keeps its size.
set -u
source "$(cd "$(dirname "$0")" && pwd)/scenario.sh"
export TWL_ENV_SCREEN=1920x1080x24
desktop_start || exit 1
export TWL_UI_DIR=$here/pages TWL_DEV_CONSOLE=1 GDK_DPI_SCALE=1.5
out=$desktop_root/run.out

start_program "$out"
main=$(window_id "TWL 控制台") && widget=$(window_id "TWL Widget")
check "main shown" wait_for 10 is_viewable "$main"
check "main 1050x825" test "$(client_size "$main")" = "1050x825"
check "widget 210x36" test "$(client_size "$widget")" = "210x36"
check "main centred" is_centred "$main"
check "main page laid out in 700x550, zoomed as a whole" \
  wait_for 10 grep -q "TWLTEST main text 700x550 16px" "$out"
# Under Xvfb WebKitGTK draws without compositing, where it cannot zoom text alone: the island's
# page is drawn as at 100 % (with compositing its text alone grows: the browser tests).
check "widget page keeps its size" wait_for 10 grep -q "TWLTEST widget text 210x36 16px" "$out"
grep "TWLTEST [a-z]* text " "$out" >&2
finish

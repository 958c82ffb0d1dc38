#!/usr/bin/env bash
# The window table on a monitor with scale factor 2: logical sizes become physical ones twice as
# large, the main panel stays centred, and the pages see physical sizes and the factor.
set -u
source "$(dirname "$0")/scenario.sh"
export TWL_ENV_SCREEN=2560x1600x24
desktop_start || exit 1
export TWL_UI_DIR=$here/pages TWL_DEV_CONSOLE=1 GDK_SCALE=2
out=$desktop_root/run.out

start_program "$out"
main=$(window_id "TWL 控制台") && widget=$(window_id "TWL Widget")
check "main shown" wait_for 10 is_viewable "$main"
check "main 1400x1100 physical" test "$(client_size "$main")" = "1400x1100"
check "widget 420x72 physical" test "$(client_size "$widget")" = "420x72"
check "main centred" is_centred "$main"
check "pages see the factor" wait_for 10 grep -q "TWLTEST main scale ok 2" "$out"
check "inner size in physical pixels" \
  wait_for 10 grep -q 'TWLTEST widget inner ok {"width":420,"height":72}' "$out"
finish

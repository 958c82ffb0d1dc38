#!/usr/bin/env bash
# The settings and the traffic history survive what a disk does to the web engine's store: the
# installed program is started with its store locked by another process, on a full disk (a small
# filesystem of its own), and has its store deleted, overwritten at the start or truncated while
# it runs; each time the next start shows every setting and every day, and the language file is
# left as the user chose it. Usage: store.sh BUILD_DIR
set -u
# The full disk is a filesystem mounted over the data folder, in a mount namespace of this test's
# own: nothing of it is seen outside.
if [ "$(id -u)" = 0 ] && [ -z "${TWL_STORE_NS:-}" ] && command -v unshare >/dev/null &&
  unshare -m --propagation private true 2>/dev/null; then
  TWL_STORE_NS=1 exec unshare -m --propagation private bash "$0" "$@"
fi
here=$(cd "$(dirname "$0")" && pwd)
source "$here/environment.sh"
e2e_start "${1:?build folder}"
e2e_observed_pages

data=$XDG_DATA_HOME/app.tidewell.island
db=$data/webview/localstorage/twl_localhost_0.localstorage
copy=$data/kept-store.json
choice_file=$XDG_CONFIG_HOME/app.tidewell.island/language
days=()
for d in 6 5 4 3 2 1; do days+=("$(date -d "-$d days" +%F)"); done
week=$(for i in "${!days[@]}"; do printf '"%s":{"up":%d,"down":%d}\n' "${days[i]}" $(((i + 1) * 1048576)) $(((i + 1) * 3145728)); done | paste -sd, | sed 's/^/{/; s/$/}/')

# put KEY VALUE...: items written into the store on disk while the program is not running, as
# the engine writes them (UTF-16 text)
put() {
  python3 - "$db" "$@" <<'PY'
import sqlite3, sys
con = sqlite3.connect(sys.argv[1])
args = sys.argv[2:]
for k, v in zip(args[::2], args[1::2]):
    con.execute("INSERT OR REPLACE INTO ItemTable (key, value) VALUES (?, ?)", (k, v.encode("utf-16-le")))
con.commit()
PY
}
panel_title() { xdotool search --name '^TWL (控制台|Control Panel)$' getwindowname 2>/dev/null | head -n 1; }
started() {  # started OUTPUT: launched, the panel laid out
  launch "$1"
  out=$1
  wait_for 20 grep -q "TWLTEST at-opacity [0-9]" "$out"
}
# every_day: the panel's statistics hold every seeded day with at least its seeded counts
every_day() { every_day_in "$(seen "$out" stats)"; }
every_day_in() {  # every_day_in STORE_OR_STATS_JSON
  python3 - "$1" "$week" <<'PY'
import json, sys
try:
    shown = json.loads(sys.argv[1])
    if "twl_traffic_stats" in shown:
        shown = json.loads(shown["twl_traffic_stats"])
except ValueError:
    sys.exit(1)
for day, c in json.loads(sys.argv[2]).items():
    d = shown.get(day) or {}
    if d.get("up", 0) < c["up"] or d.get("down", 0) < c["down"]:
        sys.exit(1)
PY
}
settings_shown() {
  echo "$(seen "$out" theme-mode) $(seen "$out" panel-dark) $(seen "$out" opacity-text | grep -o '[0-9]*%') $(panel_title)"
}
# all_kept WHAT: one check of everything the user set, in this start
all_kept() {
  check "$1: dark theme, opacity 40 %, English" \
    wait_for 5 output_is "dark yes 40% TWL Control Panel" settings_shown ||
    { echo "     shown: $(settings_shown)"; grep -a "tidewell:\|失败" "$out" | tail -n 8; }
  if [ "${2:-}" = card ]; then
    # The engine keeps no write: the page runs on what it was given, which only it can see.
    check "  every day of the week in the statistics card (at least 63 MB down)" week_in_card
  else
    check "  every day of the week" wait_for 5 every_day
  fi
  check "  the language file untouched: en" output_is en cat "$choice_file"
}
# locker: another process holding SQLite's exclusive lock on the store (locker_pid)
locker_start() {
  python3 -c '
import sqlite3, sys, time
con = sqlite3.connect(sys.argv[1], isolation_level=None)
con.execute("PRAGMA locking_mode=EXCLUSIVE")
con.execute("BEGIN EXCLUSIVE")
print("locked", flush=True)
time.sleep(600)
' "$db" >"$desktop_root/locker.out" 2>&1 &
  locker_pid=$!
  desktop_pids+=("$locker_pid")
  wait_for 30 grep -q locked "$desktop_root/locker.out"
}
locker_stop() { kill "$locker_pid" 2>/dev/null; wait "$locker_pid" 2>/dev/null; }
week_in_card() {
  click_at "$main" "$out" at-stats-button && wait_for 5 seen_is "$out" card stats || return 1
  local total
  total=$(seen "$out" total-down)
  click_at "$main" "$out" at-stats-button
  echo "     total download shown: $total"
  awk -v t="$total" 'BEGIN {split(t, p, " "); exit !((p[2] == "MB" && p[1] >= 63) || p[2] == "GB")}'
}
toggle_card() {  # the statistics card opened and closed: the history is saved twice
  click_at "$main" "$out" at-stats-button && wait_for 5 seen_is "$out" card stats &&
    click_at "$main" "$out" at-stats-button && wait_for 5 seen_is "$out" card settings
}

# ---- an existing user's store, taken over --------------------------------------------------------
check "first start" started "$desktop_root/run0.out"
main=$(window_id "TWL 控制台")
# A change made and undone: the engine makes its store.
click_at "$main" "$out" at-pin && wait_for 3 seen_is "$out" pin 1
click_at "$main" "$out" at-pin
check "a store made" wait_for 5 stored_is twl_pin_taskbar false
check "first start quits" quit
put twl_theme_mode dark twl_island_opacity 40 twl_island_theme white twl_language en \
  twl_traffic_stats "$week"
mkdir -p "$(dirname "$choice_file")" && echo en >"$choice_file"
check "an existing user's store" started "$desktop_root/run1.out"
main=$(window_id "TWL Control Panel")
all_kept "store taken over"
check "  the host keeps a copy of it" wait_for 5 grep -q '"twl_theme_mode":"dark"' "$copy"
check "  quits" quit

# ---- (a) the store locked by another process at the start, (b) free again during the run ------
check "store locked" locker_start
check "locked at the start" started "$desktop_root/run2.out"
main=$(window_id "TWL Control Panel")
all_kept "locked store" card
check "  a line on standard error says what was given back" grep -q "given back from $copy" "$out"
locker_stop
check "  the statistics saved once the lock is gone" toggle_card
check "  quits" quit
check "after the locked start" started "$desktop_root/run3.out"
all_kept "after the locked start"
check "  quits" quit

# ---- (c) the store damaged while the program runs ----------------------------------------------
damage() {
  case $1 in
  deleted) rm -f "$db" "$db-wal" "$db-shm" ;;
  overwritten) head -c 4096 /dev/urandom | dd of="$db" conv=notrunc status=none ;;
  truncated) truncate -s 0 "$db" ;;
  esac
}
for how in deleted overwritten truncated; do
  check "store $how while running" started "$desktop_root/run-$how.out"
  main=$(window_id "TWL Control Panel")
  sleep 1
  damage "$how"
  check "  the statistics saved after it" toggle_card
  check "  quits" quit
  check "next start after the store was $how" started "$desktop_root/run-$how-next.out"
  main=$(window_id "TWL Control Panel")
  all_kept "after the store was $how"
  check "  quits" quit
done

# ---- (a) and (d): a full disk at the start, and while running --------------------------------
if [ -n "${TWL_STORE_NS:-}" ]; then
  # Everything so far back first: the copy as the last run left it, the store the engine made.
  check "a start to put the store back" started "$desktop_root/run-refill.out"
  main=$(window_id "TWL Control Panel")
  check "  quits" quit
  cp -a "$data" "$desktop_root/data-saved"
  mount -t tmpfs -o size=$(($(du -sk "$data" | cut -f1) + 1024))k tmpfs "$data" &&
    cp -a "$desktop_root/data-saved/." "$data/"
  dd if=/dev/zero of="$data/filler" bs=64k status=none 2>/dev/null
  check "full disk at the start" started "$desktop_root/run-full.out"
  main=$(window_id "TWL Control Panel")
  all_kept "full disk" card
  click_at "$main" "$out" at-pin
  check "  taskbar placement switched on while full" wait_for 3 seen_is "$out" pin 1
  check "  the copy that cannot be written is said once on standard error" \
    wait_for 5 output_is 1 grep -c "cannot keep a copy of the settings" "$out"
  rm -f "$data/filler"
  check "  space freed: the statistics saved" toggle_card
  check "  the copy holds the change made while full" wait_for 5 grep -q '"twl_pin_taskbar":"true"' "$copy"
  check "  quits" quit
  check "after the full disk" started "$desktop_root/run-full-next.out"
  main=$(window_id "TWL Control Panel")
  all_kept "after the full disk"
  check "  taskbar placement kept" seen_is "$out" pin 1
  check "  quits" quit
  umount -l "$data"  # the engine's network process may still hold it for a moment
else
  echo "note: not root or no mount namespace: the full-disk cases are not run"
fi

# ---- item: a damaged store and no copy of the host's: the language file still counts ----------
# Last: it loses both the store and the copy, which every case above relies on.
rm -f "$copy" "$copy.bak"
truncate -s 0 "$db"
check "damaged store, no copy" started "$desktop_root/run-nocopy.out"
check "  English, as the language file says" wait_for 5 output_is "TWL Control Panel" panel_title
check "  the language file untouched: en" output_is en cat "$choice_file"
check "  quits" quit

# What this test causes on purpose: the host's two lines, the pages' logs of a store or copy that
# refused a write or held no statistics.
e2e_expected_stderr+="|^tidewell: the pages' store came up .* given back from $copy\$"
e2e_expected_stderr+="|^tidewell: cannot keep a copy of the settings: "
e2e_expected_stderr+="|: CONSOLE ERROR (保存设置失败|读取设置失败|加载统计数据失败|设置副本保存失败)"
check_stderr "$desktop_root"/run*.out
finish

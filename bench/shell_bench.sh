#!/usr/bin/env bash
# Whole-program figures of the shell on a private desktop, next to a bare WebKitGTK program:
# invoke round trip, exec to island mapped, and proportional/resident memory of the host and its
# web and network processes. Reported, not asserted (bench/idle_bench.sh adds the all-day figures:
# CPU at rest and with music, host wake-ups). Needs the release build with benchmarks:
#   cmake --preset release && cmake --build --preset release -j2 && bench/shell_bench.sh
set -u
cd "$(dirname "$0")/.."
program=$PWD/build/release/tidewell
bare=$PWD/build/release/twl_bare_webview
source tests/lib/desktop.sh
source bench/desktop_measure.sh
desktop_start || exit 1

echo "== invoke round trip (page -> host -> page), 2000 sequential calls after warm-up"
out=$desktop_root/invoke.out
TWL_UI_DIR=$PWD/bench/pages TWL_DEV_CONSOLE=1 TWL_BENCH_ECHO=1 "$program" >"$out" 2>&1 &
pid=$!
desktop_pids+=("$pid")
for _ in $(seq 600); do grep -q "TWLBENCH main done" "$out" && break; sleep 0.1; done
grep -o "TWLBENCH main run.*" "$out" | sed 's/^TWLBENCH main /  /'
stop "$pid"

echo "== exec to window mapped (5 runs each, one program at a time, ms)"
start_and_memory_runs "$program" "$bare"
echo "== memory 7 s after start (the program with both windows / the bare one-window program)"
echo "  program: PSS $((pss / 1024)) MB, RSS $((rss / 1024)) MB"
echo "  bare:    PSS $((bare_pss / 1024)) MB, RSS $((bare_rss / 1024)) MB"
echo "  PSS ratio $(awk -v a="$pss" -v b="$bare_pss" 'BEGIN {printf "%.2f", a / b}')x"

#!/usr/bin/env bash
# Whole-program figures of the shell on a private desktop, next to a bare WebKitGTK program:
# invoke round trip, exec to island mapped, and proportional/resident memory of the host and its
# web and network processes. Reported, not asserted. Needs the release build with benchmarks:
#   cmake --preset release && cmake --build --preset release -j2 && bench/shell_bench.sh
set -u
cd "$(dirname "$0")/.."
program=$PWD/build/release/tidewell
bare=$PWD/build/release/twl_bare_webview
source tests/gui/desktop_env.sh
desktop_start || exit 1

# Exec until the window with this title is mapped, in ms.
time_to_map() {  # time_to_map TITLE COMMAND...
  local title=$1 start pid
  shift
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 &
  pid=$!
  until xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; do sleep 0.005; done
  echo "$(( ($(date +%s%N) - start) / 1000000 )) $pid"
}

# "pss_kb rss_kb" of a process and its WebKit children.
memory_of() {
  local total_pss=0 total_rss=0 pid
  for pid in "$1" $(pgrep -P "$1"); do
    read -r pss rss < <(awk '/^Pss:/ {p=$2} /^Rss:/ {r=$2} END {print p, r}' "/proc/$pid/smaps_rollup")
    total_pss=$((total_pss + pss))
    total_rss=$((total_rss + rss))
    printf '    %-28s PSS %6d kB  RSS %6d kB\n' "$(tr '\0' ' ' <"/proc/$pid/cmdline" | cut -c1-28)" "$pss" "$rss" >&2
  done
  echo "$total_pss $total_rss"
}

stop() {
  kill "$1" 2>/dev/null
  wait "$1" 2>/dev/null
  sleep 1  # the web and network processes follow their host
}

echo "== invoke round trip (page -> host -> page), 2000 sequential calls after warm-up"
out=$desktop_root/invoke.out
TWL_UI_DIR=$PWD/bench/pages TWL_DEV_CONSOLE=1 TWL_BENCH_ECHO=1 "$program" >"$out" 2>&1 &
pid=$!
desktop_pids+=("$pid")
for _ in $(seq 600); do grep -q "TWLBENCH main done" "$out" && break; sleep 0.1; done
grep -o "TWLBENCH main run.*" "$out" | sed 's/^TWLBENCH main /  /'
stop "$pid"

echo "== exec to window mapped (5 runs each, one program at a time, ms)"
# Memory after the last run of each, 7 s after start (the program: both windows loaded).
measure() {  # measure TITLE LAST COMMAND...: "ms pss_kb rss_kb"
  local title=$1 last=$2 ms pid mem="0 0"
  shift 2
  rm -rf "${XDG_DATA_HOME:?}"/* "${XDG_CACHE_HOME:?}"/* "${XDG_RUNTIME_DIR:?}"/*
  read -r ms pid < <(time_to_map "$title" "$@")
  desktop_pids+=("$pid")
  if [ "$last" = 1 ]; then
    sleep 7
    mem=$(memory_of "$pid")
  fi
  stop "$pid"
  echo "$ms $mem"
}
for run in 1 2 3 4 5; do
  last=$([ "$run" = 5 ] && echo 1 || echo 0)
  read -r ms pss rss < <(measure "TWL Widget" "$last" "$program" --autostart)
  read -r bare_ms bare_pss bare_rss < <(measure "bare webview" "$last" "$bare")
  echo "  run $run: island $ms ms, bare window $bare_ms ms ($(awk -v a="$ms" -v b="$bare_ms" 'BEGIN {printf "%.2f", a / b}')x)"
done
echo "== memory 7 s after start (the program with both windows / the bare one-window program)"
echo "  program: PSS $((pss / 1024)) MB, RSS $((rss / 1024)) MB"
echo "  bare:    PSS $((bare_pss / 1024)) MB, RSS $((bare_rss / 1024)) MB"
echo "  PSS ratio $(awk -v a="$pss" -v b="$bare_pss" 'BEGIN {printf "%.2f", a / b}')x"

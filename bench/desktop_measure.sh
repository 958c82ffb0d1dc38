# Sourced by the whole-program benchmarks after tests/lib/desktop.sh: exec-to-map timing,
# memory and CPU time of a program with its WebKit helper processes.

# Exec until the window with this title is mapped, in ms; prints "ms pid".
time_to_map() {  # time_to_map TITLE COMMAND...
  local title=$1 start pid
  shift
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 &
  pid=$!
  until xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; do sleep 0.005; done
  echo "$(( ($(date +%s%N) - start) / 1000000 )) $pid"
}

# A program and the WebKit processes it started.
process_tree() {
  echo "$1" $(pgrep -P "$1")
}

# "pss_kb rss_kb" of a process and its WebKit children; one line per process on stderr.
memory_of() {
  local total_pss=0 total_rss=0 pid pss rss
  for pid in $(process_tree "$1"); do
    read -r pss rss < <(awk '/^Pss:/ {p=$2} /^Rss:/ {r=$2} END {print p, r}' "/proc/$pid/smaps_rollup")
    total_pss=$((total_pss + pss))
    total_rss=$((total_rss + rss))
    printf '    %-28s PSS %6d kB  RSS %6d kB\n' "$(tr '\0' ' ' <"/proc/$pid/cmdline" | cut -c1-28)" "$pss" "$rss" >&2
  done
  echo "$total_pss $total_rss"
}

# utime + stime of a process in clock ticks, its ended threads included.
cpu_ticks() {
  awk '{sub(/^.*\) /, ""); print $12 + $13}' "/proc/$1/stat" 2>/dev/null || echo 0
}

# The role of a process of the tree: host, web or network.
process_role() {
  case "$(cat "/proc/$1/comm" 2>/dev/null)" in
    WebKitWebProces*) echo web ;;
    WebKitNetworkPr*) echo network ;;
    *) echo host ;;
  esac
}

stop() {
  kill "$1" 2>/dev/null
  wait "$1" 2>/dev/null
  sleep 1  # the web and network processes follow their host
}

# Exec to window shown, one program at a time from a fresh profile, 5 runs of each, and memory
# 7 s after each start (the program: both windows loaded). Prints one line a run; sets
# start_ratios and pss_ratios (program / bare, one a run: memory shared with other programs on
# the machine moves both of a run alike), and pss, rss, bare_pss and bare_rss (kB) of the last run.
start_and_memory_runs() {  # start_and_memory_runs PROGRAM BARE
  local program=$1 bare=$2 run ms bare_ms
  start_ratios=() pss_ratios=()
  for run in 1 2 3 4 5; do
    read -r ms pss rss < <(start_once "TWL Widget" 1 "$program" --autostart 2>/dev/null)
    read -r bare_ms bare_pss bare_rss < <(start_once "bare webview" 1 "$bare" 2>/dev/null)
    start_ratios+=("$(awk -v a="$ms" -v b="$bare_ms" 'BEGIN {printf "%.2f", a / b}')")
    pss_ratios+=("$(awk -v a="$pss" -v b="$bare_pss" 'BEGIN {printf "%.2f", (b > 0 ? a / b : 0)}')")
    echo "  run $run: island $ms ms, bare window $bare_ms ms (${start_ratios[-1]}x);" \
      "PSS $((pss / 1024)) MB, bare $((bare_pss / 1024)) MB (${pss_ratios[-1]}x)"
  done
}
start_once() {  # start_once TITLE LAST COMMAND...: "ms pss_kb rss_kb"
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

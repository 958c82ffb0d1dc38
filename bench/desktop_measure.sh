# Sourced by the whole-program benchmarks after tests/gui/desktop_env.sh: exec-to-map timing,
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

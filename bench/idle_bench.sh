#!/usr/bin/env bash
# The program's all-day budgets next to a bare WebKitGTK program, in one run on one private
# desktop with a compositor (the island keeps its transparent corners):
#   - CPU at rest (speed view, main panel hidden, nothing playing, no sound server), host + web +
#     network processes over SECONDS, the bare program over the same interval, and the state's
#     floor: the island page itself in that state, answered by an in-page stand-in for the host
#     (bench/pages/island_floor.js, no process messages) in a bare window with the rendering
#     settings the program chose;
#   - the same at rest with an idle sound server, and with music playing (a fake MPRIS player, a
#     tone into a private PulseAudio null sink, the island's music view with its spectrum), with
#     its floor;
#   - the host's threads: CPU and wake-ups a second at rest, and the cost of each poll's command;
#   - proportional memory with both windows loaded, and exec to island shown, one program at a
#     time, as ratios to the bare program.
# Reported, not asserted. CPU is process CPU time (utime + stime), robust to other load on the
# machine; the exec figures are wall-clock: repeat the run when the machine is busy. The last line
# is one JSON object of the summary's figures, so runs can be compared.
#   (cd ui && npm run build) && cmake --preset release && cmake --build --preset release -j2 && bench/idle_bench.sh [SECONDS]
# TWL_BENCH_PROGRAM=path measures another build of the program (a copy made before a change);
# TWL_BENCH_PAGES=dir takes the floors' pages from another build of the pages (default ui/dist).
set -u
cd "$(dirname "$0")/.."
seconds=${1:-60}
settle=${TWL_BENCH_SETTLE:-15}
program=${TWL_BENCH_PROGRAM:-$PWD/build/release/tidewell}  # another build of the program to compare
bare=$PWD/build/release/twl_bare_webview
micro=$PWD/build/release/twl_bench
pages=${TWL_BENCH_PAGES:-$PWD/ui/dist}
[ -f "$pages/index.html" ] || { echo "build the pages into $pages first"; exit 1; }
for exe in "$program" "$bare"; do
  [ -x "$exe" ] || { echo "build $exe first"; exit 1; }
done
export TWL_ENV_COMPOSITOR=1
source tests/lib/desktop.sh
source tests/lib/pulse.sh
source bench/desktop_measure.sh
desktop_start || exit 1
probe_listener_start || exit 1  # a live latency probe on loopback, as on a connected machine
hz=$(getconf CLK_TCK)

percent() {  # percent TICKS: share of one core over the interval
  awk -v t="$1" -v hz="$hz" -v s="$seconds" 'BEGIN {printf "%.2f", t * 100 / hz / s}'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", (b > 0 ? a / b : 0)}'; }

# A fresh profile, optionally seeded: SETTINGS is "key=value ..." written into the pages' local
# storage by one start of the program on a page that only stores them, the island's (its page
# loads first; the storage is shared).
fresh_profile() {  # fresh_profile NAME [SETTINGS]: prints the data folder
  local data=$desktop_root/data-$1 seed=$desktop_root/seed-$1 out pid
  mkdir -p "$data"
  if [ -n "${2:-}" ]; then
    mkdir -p "$seed"
    cat >"$seed/index.html" <<HTML
<!doctype html><html><head><meta charset="utf-8"><title>Tidewell</title></head><body><script>
if (window.__TWL__.label === 'widget') {
  for (const pair of '$2'.split(' ')) localStorage.setItem(...pair.split('='))
  console.log('TWLBENCH seeded')
}
</script></body></html>
HTML
    out=$desktop_root/seed-$1.out
    XDG_DATA_HOME=$data TWL_UI_DIR=$seed TWL_DEV_CONSOLE=1 "$program" --autostart >"$out" 2>&1 &
    pid=$!
    wait_for 10 grep -q "TWLBENCH seeded" "$out"
    grep -q "TWLBENCH seeded" "$out" || echo "  (the profile $1 was not seeded)" >&2
    stop "$pid"
  fi
  echo "$data"
}

# CPU of several programs (each with its WebKit processes) over the same $seconds, and the host
# threads of the first one (into THREADS). Prints one line per program: "host web network total"
# in ticks.
declare -A thread_ticks thread_wakes
thread_stats() {  # thread_stats PID: "tid ticks wakes name" per thread
  local task
  for task in /proc/"$1"/task/*; do
    awk -v tid="${task##*/}" -v name="$(cat "$task/comm" 2>/dev/null)" \
      'FNR == NR {sub(/^.*\) /, ""); ticks = $12 + $13; next}
       /ctxt_switches/ {w += $2}
       END {print tid, ticks, w, name}' "$task/stat" "$task/status" 2>/dev/null
  done
}
measure_cpu() {  # measure_cpu THREADS PID...
  local threads=$1
  shift
  local root pid before=() after=() pids=() roles=() i
  for root in "$@"; do
    for pid in $(process_tree "$root"); do
      pids+=("$pid")
      roles+=("$root:$(process_role "$pid")")
      before+=("$(cpu_ticks "$pid")")
    done
  done
  local tid ticks wakes name
  thread_ticks=() thread_wakes=()
  while read -r tid ticks wakes name; do
    thread_ticks[$tid]=$ticks thread_wakes[$tid]=$wakes
  done < <(thread_stats "$1")
  sleep "$seconds"
  for i in "${!pids[@]}"; do after+=("$(cpu_ticks "${pids[$i]}")"); done
  thread_stats "$1" | while read -r tid ticks wakes name; do
    [ -n "${thread_ticks[$tid]:-}" ] || continue
    awk -v t=$((ticks - thread_ticks[$tid])) -v w=$((wakes - thread_wakes[$tid])) -v hz="$hz" \
      -v s="$seconds" -v n="$name" -v tid="$tid" \
      -v main="$1" 'BEGIN {if (w > 0) printf "%8.1f %8.3f  %s (%s)\n", w / s, t * 1000 / hz / s,
        (tid == main ? "main thread" : n), tid}'
  done | sort -rn >"$threads"
  for root in "$@"; do
    local host=0 web=0 network=0
    for i in "${!pids[@]}"; do
      [ "${roles[$i]%%:*}" = "$root" ] || continue
      local used=$((after[i] - before[i]))
      case "${roles[$i]#*:}" in
        web) web=$((web + used)) ;;
        network) network=$((network + used)) ;;
        *) host=$((host + used)) ;;
      esac
    done
    grep -q "^$root:web$" < <(printf '%s\n' "${roles[@]}") ||
      echo "  (pid $root had no web process: its figure does not count)" >&2
    echo "$host $web $network $((host + web + network))"
  done
}

# The bridge messages of the running program, both ways: "page-to-host host-to-page" so far.
messages_so_far() {
  printf '%s %s\n' "$(grep -c '^TWLMSG page-to-host' "$desktop_root/program.log")" \
    "$(grep -c '^TWLMSG host-to-page' "$desktop_root/program.log")"
}
per_second() { awk -v n="$1" -v s="$seconds" 'BEGIN {printf "%.2f", n / s}'; }
messages_over() {  # messages_over "BEFORE" "AFTER": "page-to-host host-to-page" a second
  local a b c d
  read -r a b <<<"$1"
  read -r c d <<<"$2"
  echo "$(per_second $((c - a))) $(per_second $((d - b)))"
}
report_messages() {  # report_messages LABEL "to-host to-page"
  local i o
  read -r i o <<<"$2"
  printf '  %-34s %s a second page to host, %s host to page\n' "$1 messages:" "$i" "$o"
}

report_cpu() {  # report_cpu LABEL "host web network total" "bare total" ["floor total"]
  local h w n t b f=
  read -r h w n t <<<"$2"
  read -r _ _ _ b <<<"$3"
  [ -n "${4:-}" ] && read -r _ _ _ f <<<"$4"
  printf '  %-34s %6s %% (host %s, web %s, network %s); bare %s %%' "$1:" "$(percent "$t")" \
    "$(percent "$h")" "$(percent "$w")" "$(percent "$n")" "$(percent "$b")"
  [ -n "$f" ] && printf '; floor %s %% (%sx)' "$(percent "$f")" "$(ratio "$t" "$f")"
  echo
}

# The WebKit rendering variables the program's web process runs with (the program may choose
# them itself), one NAME=VALUE a line; the floors run with the same.
rendering_env() {  # rendering_env PID
  local child
  for _ in $(seq 100); do
    for child in $(pgrep -P "$1"); do
      [ "$(process_role "$child")" = web ] || continue
      tr '\0' '\n' <"/proc/$child/environ" | grep -E '^(WEBKIT_DISABLE_COMPOSITING_MODE|WEBKIT_SKIA_ENABLE_CPU_RENDERING|LIBGL_ALWAYS_SOFTWARE)='
      return 0
    done
    sleep 0.1
  done
}
rendering_name() {  # rendering_name ENV...: how the program draws, in one word
  case " $* " in
    *" WEBKIT_DISABLE_COMPOSITING_MODE=1 "*) echo software ;;
    *" WEBKIT_SKIA_ENABLE_CPU_RENDERING=1 "*) echo composited-cpu ;;
    *) echo composited ;;
  esac
}

start_floor() {  # start_floor STATE WIDTH HEIGHT [ENV...]: the state's floor; its pid in $floor_pid
  local script=$desktop_root/floor-$1.js
  { echo "var FLOOR_STATE = '$1';"; cat bench/pages/island_floor.js; } >"$script"
  env "${@:4}" "$bare" --floor "$pages" "$script" "$2" "$3" >/dev/null 2>&1 &
  floor_pid=$!
  desktop_pids+=("$floor_pid")
}

start_program() {  # start_program DATA: the program with --autostart; its pid in $pid
  # Each bridge message is a line of the log (TWLMSG), counted over the CPU interval.
  XDG_DATA_HOME=$1 TWL_BENCH_COUNT=1 "$program" --autostart >>"$desktop_root/program.log" 2>&1 &
  pid=$!
  desktop_pids+=("$pid")
}

start_pulse() {  # a private sound server with a null sink as the default sink
  pulse_start bench_sink "$desktop_root/pulse" || exit 1
}

echo "== CPU, share of one core over $seconds s after $settle s settling (budgets: rest 1 %, music 10 %)"
rest_data=$(fresh_profile rest)
pulse_data=$(fresh_profile pulse)  # a profile of its own: a restart on the same one may race
music_data=$(fresh_profile music "twl_music_ctrl=true")

start_program "$rest_data"
"$bare" >/dev/null 2>&1 &
bare_pid=$!
desktop_pids+=("$bare_pid")
mapfile -t render_env < <(rendering_env "$pid")
echo "  rendering: $(rendering_name "${render_env[@]}") ${render_env[*]}"
start_floor rest 150 34 "${render_env[@]}"
sleep "$settle"
before=$(messages_so_far)
{ read -r rest; read -r rest_bare; read -r rest_floor; } < <(measure_cpu "$desktop_root/threads.rest" "$pid" "$bare_pid" "$floor_pid")
rest_messages=$(messages_over "$before" "$(messages_so_far)")
report_cpu "at rest, no sound server" "$rest" "$rest_bare" "$rest_floor"
report_messages "at rest" "$rest_messages"
stop "$pid"
stop "$floor_pid"

start_pulse
start_program "$pulse_data"
sleep "$settle"
{ read -r rest_pulse; read -r pulse_bare; } < <(measure_cpu "$desktop_root/threads.pulse" "$pid" "$bare_pid")
report_cpu "at rest, idle sound server" "$rest_pulse" "$pulse_bare"
stop "$pid"

/usr/bin/python3 tests/fake_mpris_player.py cloudmusic "$desktop_root/player.log" \
  --title "Bench tone" --artist "Tidewell" --status Playing &
player_pid=$!
desktop_pids+=("$player_pid")
sox -n -t raw -r 48000 -e floating-point -b 32 -c 2 - synth $((settle + seconds + 30)) sine 440 \
  vol 0.3 2>/dev/null | pacat --format=float32le --rate=48000 --channels=2 --device=bench_sink &
tone_pid=$!
desktop_pids+=("$tone_pid")
start_program "$music_data"
start_floor music 260 42 "${render_env[@]}"
sleep "$settle"
before=$(messages_so_far)
{ read -r music; read -r music_bare; read -r music_floor; } < <(measure_cpu "$desktop_root/threads.music" "$pid" "$bare_pid" "$floor_pid")
music_messages=$(messages_over "$before" "$(messages_so_far)")
report_cpu "music playing, spectrum" "$music" "$music_bare" "$music_floor"
report_messages "music playing" "$music_messages"
stop "$pid"
stop "$floor_pid"
stop "$bare_pid"
for helper in "$tone_pid" "$player_pid" "$pulse_pid"; do stop "$helper"; done  # quiet for the timings
unset PULSE_SERVER

echo "== host threads: wake-ups a second, CPU ms a second"
for phase in rest pulse music; do
  echo "  ${phase}:"
  head -n 12 "$desktop_root/threads.$phase" | sed 's/^/    /'
done

echo "== host work per poll (one call of each poll's command, this machine)"
if [ -x "$micro" ]; then
  "$micro" --benchmark_filter='BM_GetNetworkStats|BM_GetHardwareStats|BM_WatcherCycleReadings' \
    --benchmark_min_time=0.2 2>/dev/null | awk '/^BM_/ {printf "  %-34s %s %s\n", $1, $2, $3}'
else
  echo "  (build twl_bench for these figures)"
fi

echo "== exec to window shown and memory 7 s after (5 runs each, one program at a time)"
start_and_memory_runs "$program" "$bare"
median=$(printf '%s\n' "${start_ratios[@]}" | sort -n | sed -n 3p)
pss_median=$(printf '%s\n' "${pss_ratios[@]}" | sort -n | sed -n 3p)
# The bare program draws the engine's default way; once more drawing the program's way, so the
# part of the memory figure that is the rendering path itself stays visible.
read -r same_ms same_pss _ < <(start_once "bare webview" 1 env "${render_env[@]}" "$bare" 2>/dev/null)
echo "== memory of the last run (the program with both windows / the bare one-window program)"
echo "  program: PSS $((pss / 1024)) MB, RSS $((rss / 1024)) MB"
echo "  bare:    PSS $((bare_pss / 1024)) MB, RSS $((bare_rss / 1024)) MB"
echo "  bare drawing the program's way ($(rendering_name "${render_env[@]}")): PSS $((same_pss / 1024)) MB, exec $same_ms ms"

read -r _ _ _ rest_t <<<"$rest"
read -r _ _ _ rest_b <<<"$rest_bare"
read -r _ _ _ rest_f <<<"$rest_floor"
read -r _ _ _ music_t <<<"$music"
read -r _ _ _ music_b <<<"$music_bare"
read -r _ _ _ music_f <<<"$music_floor"
echo "== summary, rendering $(rendering_name "${render_env[@]}") (budget | program | floor | ratio to floor | bare)"
printf '  %-28s %-8s %7s %% %7s %% %7sx %7s %%\n' "CPU at rest" "<= 1 %" "$(percent "$rest_t")" \
  "$(percent "$rest_f")" "$(ratio "$rest_t" "$rest_f")" "$(percent "$rest_b")"
printf '  %-28s %-8s %7s %% %7s %% %7sx %7s %%\n' "CPU music with spectrum" "<= 10 %" \
  "$(percent "$music_t")" "$(percent "$music_f")" "$(ratio "$music_t" "$music_f")" "$(percent "$music_b")"
read -r rest_in rest_out <<<"$rest_messages"
read -r music_in music_out <<<"$music_messages"
printf '  %-28s %-8s %7s /s to host, %s /s to page\n' "messages at rest" "<= ~1/s" "$rest_in" "$rest_out"
printf '  %-28s %-8s %7s /s to host, %s /s to page\n' "messages, music" "" "$music_in" "$music_out"
printf '  %-28s %-8s %38s (%sx)\n' "PSS, both windows (median)" "<= 1.2x" "" "$pss_median"
printf '  %-28s %-8s %38s (%sx)\n' "exec to shown (median)" "<= 1.2x" "" "$median"
printf '  %-28s %-8s %38s (%sx)\n' "PSS, bare same rendering" "(1 run)" "" "$(ratio "$pss" "$same_pss")"
printf '{"rendering":"%s","rest_cpu_percent":%s,"rest_floor_percent":%s,"rest_floor_ratio":%s,' \
  "$(rendering_name "${render_env[@]}")" "$(percent "$rest_t")" "$(percent "$rest_f")" \
  "$(ratio "$rest_t" "$rest_f")"
printf '"music_cpu_percent":%s,"music_floor_percent":%s,"music_floor_ratio":%s,' \
  "$(percent "$music_t")" "$(percent "$music_f")" "$(ratio "$music_t" "$music_f")"
printf '"rest_msgs_to_host":%s,"rest_msgs_to_page":%s,"music_msgs_to_host":%s,"music_msgs_to_page":%s,' \
  "$rest_in" "$rest_out" "$music_in" "$music_out"
printf '"bare_cpu_percent":%s,"pss_mb":%s,"bare_pss_mb":%s,"pss_ratio":%s,' \
  "$(percent "$rest_b")" "$((pss / 1024))" "$((bare_pss / 1024))" "$pss_median"
printf '"pss_ratio_same_rendering":%s,"exec_ratio":%s}\n' "$(ratio "$pss" "$same_pss")" "$median"

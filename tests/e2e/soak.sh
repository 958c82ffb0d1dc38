#!/usr/bin/env bash
# The installed program with every feature on for a while: traffic on a private link, a playing
# fake player and a tone in the null sink, hardware load, notifications arriving every 15 s, the
# island rotating through its views. Every 10 s the resident and proportional memory of the host
# and its web processes is sampled; at the end the growth and the CPU share of one core are
# reported. Fails on a crash (the host or a web process gone or replaced), an unexpected line
# on standard error, or a quit that does not end with status 0.
# Usage: soak.sh BUILD_DIR [SECONDS] (120 by default; 600 for the long run by hand)
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/environment.sh"
e2e_start "${1:?build folder}"
duration=${2:-120}
e2e_link_start

# Every feature switched on in the store, by a seed page run once (a first start with the
# real pages would store nothing before the user clicks).
TWL_UI_DIR=$here/pages_seed_soak TWL_DEV_CONSOLE=1 launch "$desktop_root/seed.out"
check "features switched on" wait_for 15 grep -q "TWLTEST seeded true" "$desktop_root/seed.out"
quit >/dev/null
unset TWL_UI_DIR TWL_DEV_CONSOLE

player_start --title "Soak" --artist "Tone" --status Playing
tone_start $((duration + 60))
[ "$link_ready" = 1 ] && traffic on
out=$desktop_root/soak.out
launch "$out" --autostart
host=$program_pid
widget=$(window_id "TWL Widget")
check "island shown" wait_for 15 is_viewable "$widget"
sleep 5  # both pages loaded and polling: the memory growth is measured from here on

# The host's helper processes (web and network), by pid and name (as ps shortens it).
helpers() { ps --ppid "$host" -o pid=,comm= | awk '$2 ~ /^WebKit/ {print $1, $2}'; }
kb() { awk -v k="$2:" '$1 == k {print $2}' "/proc/$1/smaps_rollup" 2>/dev/null; }
ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null; }
all_pids() { echo "$host"; helpers | awk '{print $1}'; }
cpu_ticks() { local t=0 p; for p in $(all_pids); do t=$((t + $(ticks "$p"))); done; echo "$t"; }

start_helpers=$(helpers)
echo "host $host; helpers: $(tr '\n' ' ' <<<"$start_helpers")"
samples=$desktop_root/samples
printf '%6s %10s %10s %10s %10s %10s %10s %10s\n' s host_rss host_pss web_rss web_pss net_rss net_pss total_pss |
  tee "$samples"
sample() {  # one line: seconds, then RSS and PSS in kB of host, web process, network process
  local t=$1 line web net
  web=$(helpers | awk '$2 ~ /^WebKitWebProces/ {print $1; exit}')
  net=$(helpers | awk '$2 ~ /^WebKitNetworkPr/ {print $1; exit}')
  line=$(printf '%6s %10s %10s %10s %10s %10s %10s' "$t" "$(kb "$host" Rss)" "$(kb "$host" Pss)" \
    "$(kb "$web" Rss)" "$(kb "$web" Pss)" "$(kb "$net" Rss)" "$(kb "$net" Pss)")
  printf '%s %10s\n' "$line" "$(awk '{print $3 + $5 + $7}' <<<"$line")"
}

t0=$(date +%s%N)
c0=$(cpu_ticks)
next_notice=15 crashed=""
for ((t = 0; t <= duration; t += 10)); do
  while [ $((($(date +%s%N) - t0) / 1000000000)) -lt "$t" ]; do
    sleep 0.5
    elapsed=$((($(date +%s%N) - t0) / 1000000000))
    if [ "$elapsed" -ge "$next_notice" ]; then
      notify-send -a Mail "Soak $elapsed s" "a notification every 15 s"
      next_notice=$((next_notice + 15))
    fi
  done
  if ! kill -0 "$host" 2>/dev/null; then crashed="the host ended at $t s"; break; fi
  if [ "$(helpers)" != "$start_helpers" ]; then crashed="helpers changed at $t s: $(helpers | tr '\n' ' ')"; break; fi
  sample "$t" | tee -a "$samples"
  [ "$t" = $((duration / 2 / 10 * 10)) ] && shot soak-middle "$widget" >/dev/null
done
c1=$(cpu_ticks)
t1=$(date +%s%N)
shot soak-end

check "no crash${crashed:+: $crashed}" test -z "$crashed"
# Growth from the first sample after the start (pages loaded) to the last.
awk 'NR == 2 {for (i = 2; i <= NF; i++) first[i] = $i} NR > 1 {for (i = 2; i <= NF; i++) last[i] = $i; s = $1}
  END {printf "growth over %d s (kB): host RSS %+d PSS %+d, web RSS %+d PSS %+d, network RSS %+d PSS %+d, total PSS %+d (%d -> %d)\n",
    s, last[2]-first[2], last[3]-first[3], last[4]-first[4], last[5]-first[5], last[6]-first[6], last[7]-first[7],
    last[8]-first[8], first[8], last[8]}' "$samples"
awk -v c="$((c1 - c0))" -v hz="$(getconf CLK_TCK)" -v ns="$((t1 - t0))" \
  'BEGIN {printf "CPU: %.1f %% of one core (host and its web processes, %d s)\n", 100 * c / hz / (ns / 1e9), ns / 1e9}'
for p in $(all_pids); do
  echo "  $(ps -o comm= -p "$p"): $(awk '{printf "%.1f s CPU", ($14 + $15) / '"$(getconf CLK_TCK)"'}' "/proc/$p/stat")"
done

check "the fake player was followed (no control calls: $(wc -l <"$player_calls"))" test ! -s "$player_calls"
check "every notification reached the daemon ($(wc -l <"$notifications_received"))" \
  test "$(wc -l <"$notifications_received")" -ge $((duration / 15 - 1))
quit; status=$?
check "quits through 强制退出 ($status)" test "$status" = 0
unexpected=$(unexpected_stderr "$out")
check "nothing unexpected on standard error" test -z "$unexpected"
[ -n "$unexpected" ] && head -n 20 <<<"$unexpected"
finish

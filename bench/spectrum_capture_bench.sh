#!/usr/bin/env bash
# CPU share of the host's audio capture and analysis next to cava's, on one private PulseAudio
# null sink while a tone plays, over the same interval; then the capture alone while nothing
# plays. Reported, not asserted (budget: at most half of cava's). Needs the release build:
#   cmake --preset release && cmake --build --preset release --target twl_spectrum_capture_probe
#   bench/spectrum_capture_bench.sh [seconds per interval, default 10]
set -u
cd "$(dirname "$0")/.."
probe=$PWD/build/release/twl_spectrum_capture_probe
seconds=${1:-10}
[ -x "$probe" ] || { echo "build $probe first"; exit 1; }
command -v cava >/dev/null || { echo "cava is not installed"; exit 1; }
source tests/private_pulse.sh
runtime=$XDG_RUNTIME_DIR

# Nanoseconds on a CPU, all threads of the process.
cpu_ns() {
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ns += $1} END {print ns + 0}'
}
share() {  # share NS_BEFORE NS_AFTER WALL_NS: percent of one core
  awk -v a="$1" -v b="$2" -v w="$3" 'BEGIN {printf "%.3f", (b - a) * 100 / w}'
}
# measure PID...: percent of one core for each pid over the same $seconds.
measure() {
  local before=() after=() pid i start end
  start=$(date +%s%N)
  for pid in "$@"; do before+=("$(cpu_ns "$pid")"); done
  sleep "$seconds"
  for pid in "$@"; do after+=("$(cpu_ns "$pid")"); done
  end=$(date +%s%N)
  for i in "${!before[@]}"; do
    printf '%s ' "$(share "${before[$i]}" "${after[$i]}" $((end - start)))"
  done
  echo
}

rate=$(pactl list sinks short | awk '$2 == "test_sink" {print $4, $5, $6}')
echo "== sink test_sink: $rate; interval ${seconds} s"

cat >"$runtime/cava.conf" <<CONF
[general]
framerate = 60
[input]
method = pulse
source = test_sink.monitor
[output]
method = raw
raw_target = /dev/null
data_format = binary
CONF

# buffers_so_far: the probe's count of analysed buffers (it answers SIGUSR1).
buffers_so_far() {
  local lines
  lines=$(wc -l <"$runtime/probe.out")
  kill -USR1 "$probe_pid"
  for _ in $(seq 50); do
    [ "$(wc -l <"$runtime/probe.out")" -gt "$lines" ] && break
    sleep 0.02
  done
  tail -n 1 "$runtime/probe.out" | awk '{print $2}'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "-"}'; }

sox -q -n -t raw -r 48000 -e floating-point -b 32 -c 1 "$runtime/tone.raw" \
  synth $((seconds + 5)) sine 4000 vol 0.5

"$probe" >"$runtime/probe.out" 2>&1 &
probe_pid=$!
desktop_pids+=("$probe_pid")
cava -p "$runtime/cava.conf" >/dev/null 2>"$runtime/cava.err" </dev/null &
cava_pid=$!
desktop_pids+=("$cava_pid")
pacat --format=float32le --rate=48000 --channels=1 --device=test_sink <"$runtime/tone.raw" &
pacat_pid=$!
desktop_pids+=("$pacat_pid")
sleep 2  # both streams running, plans made

first=$(buffers_so_far)
read -r host_share cava_share server_share < <(measure "$probe_pid" "$cava_pid" "$pulse_pid")
last=$(buffers_so_far)
echo "== tone playing (4 kHz): % of one core over the same ${seconds} s"
echo "  host capture + analysis  $host_share ($(( (last - first) / seconds )) buffers/s analysed)"
echo "  cava (raw, 60 fps)       $cava_share"
echo "  ratio host / cava        $(ratio "$host_share" "$cava_share") (budget 0.50)"
echo "  (sound server, serving both and the player: $server_share)"
echo "  levels at the end: $(tail -n 1 "$runtime/probe.out" | cut -d' ' -f4-)"

kill "$pacat_pid" 2>/dev/null  # the tone ends
wait "$pacat_pid" 2>/dev/null
sleep 1
first=$(buffers_so_far)
read -r host_idle cava_idle < <(measure "$probe_pid" "$cava_pid")
last=$(buffers_so_far)
echo "== nothing playing: % of one core over ${seconds} s"
echo "  host capture + analysis  $host_idle ($(( (last - first) / seconds )) buffers/s analysed)"
echo "  cava (raw, 60 fps)       $cava_idle"
echo "  levels at the end: $(tail -n 1 "$runtime/probe.out" | cut -d' ' -f4-)"
[ -s "$runtime/cava.err" ] && { echo "  cava said:"; head -5 "$runtime/cava.err"; }
exit 0

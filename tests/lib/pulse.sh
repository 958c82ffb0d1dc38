# Sourced after desktop.sh: a private PulseAudio daemon (none of the user's configuration) whose
# default sink is a null sink, stopped with the desktop.
#   pulse_start SINK [FOLDER]  the daemon, its socket, state and log in FOLDER (default
#                              $XDG_RUNTIME_DIR); exports PULSE_SERVER; its pid in $pulse_pid
#   pulse_client PID           the process PID has a connection to the sound server
pulse_start() {
  local sink=$1 dir=${2:-$XDG_RUNTIME_DIR}
  mkdir -p "$dir"
  chmod 700 "$dir"
  unset PULSE_SERVER
  XDG_RUNTIME_DIR=$dir HOME=$dir pulseaudio -n --daemonize=no --exit-idle-time=-1 \
    --use-pid-file=no --load=module-native-protocol-unix \
    --load="module-null-sink sink_name=$sink" --log-target=file:"$dir/pulse.log" &
  pulse_pid=$!
  desktop_pids+=("$pulse_pid")
  export PULSE_SERVER=unix:$dir/pulse/native
  if ! wait_for 10 pactl info >/dev/null 2>&1 || ! pactl set-default-sink "$sink"; then
    echo "the private PulseAudio daemon did not start:" >&2
    cat "$dir/pulse.log" >&2
    return 1
  fi
}
# pulse_client PID: the process PID has a connection to the sound server
pulse_client() { pactl list clients 2>/dev/null | grep -qF "application.process.id = \"$1\""; }

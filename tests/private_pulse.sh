# Sourced by the tests that need a sound server: starts a private PulseAudio daemon with the null
# sink "test_sink" as its default sink, in a private XDG_RUNTIME_DIR, and stops it by its pid
# when the sourcing script exits, whatever happens.
runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime HOME=$runtime
unset PULSE_SERVER
daemon=""
cleanup() {
  if [ -n "$daemon" ]; then
    kill "$daemon" 2>/dev/null
    wait "$daemon" 2>/dev/null
  fi
  rm -rf "$runtime"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
  --load=module-native-protocol-unix --load="module-null-sink sink_name=test_sink" \
  --log-target=file:"$runtime/pa.log" &
daemon=$!
for _ in $(seq 100); do
  pactl info >/dev/null 2>&1 && break
  sleep 0.1
done
if ! pactl set-default-sink test_sink; then
  echo "the private PulseAudio daemon did not start:"
  cat "$runtime/pa.log"
  exit 1
fi

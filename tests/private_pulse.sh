# Sourced by the tests that need a sound server: a private PulseAudio daemon with the null sink
# "test_sink" as its default sink, in a private XDG_RUNTIME_DIR ($desktop_root/runtime), stopped
# by its pid when the sourcing script exits, whatever happens.
source "$(dirname "${BASH_SOURCE[0]}")/lib/desktop.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/pulse.sh"
export XDG_RUNTIME_DIR=$desktop_root/runtime HOME=$desktop_root
trap 'exit 1' INT TERM
pulse_start test_sink || exit 1

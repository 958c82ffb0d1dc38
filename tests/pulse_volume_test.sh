#!/usr/bin/env bash
# Starts a private PulseAudio daemon with a null sink as the default sink, runs the volume tests
# against it and stops it again, whatever happens.
set -u
tests=${1:?path of the test program}
source "$(dirname "$0")/private_pulse.sh"
"$tests"

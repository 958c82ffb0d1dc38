#!/usr/bin/env bash
# Sets everything up, builds and launches the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
exec build/release/tidewell "$@"

#!/usr/bin/env bash
# Installs what the project needs, in parts: Debian packages, a Node.js the pages accept (the
# system's, or one fetched into build/node/) and the pages' npm packages.
#   scripts/setup.sh [run] [test] [windows]   (no part named: all three)
#   run      build the pages and the program and run it (on a private desktop when there is no
#            display): what scripts/run.sh needs
#   test     what the tests, the fuzzers, the benchmarks and the package check add
#   windows  what the cross build for Windows and its tests under Wine add
# Idempotent and quiet; quick when everything is already there.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/node.sh

run_packages=(
  # the program's build: compiler, CMake, and the -dev packages it links
  build-essential cmake ninja-build pkg-config
  libgtk-3-dev libwebkit2gtk-4.1-dev libpulse-dev libcurl4-openssl-dev nlohmann-json3-dev
  libfftw3-dev libx11-dev libxrandr-dev
  # run.sh's private desktop when there is no display, its screenshot and its probe listener
  xvfb openbox trayer xcompmgr dbus x11-utils x11-xserver-utils xdotool imagemagick python3
  fonts-noto-cjk fonts-noto-color-emoji
  # the Chinese locale the private desktop runs the program in
  locales
)
test_packages=(
  clang clang-format libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev
  dbus-x11 pulseaudio pulseaudio-utils playerctl libnotify-bin sox iproute2 strace cava
  python3-dbus python3-gi python3-pyatspi at-spi2-core chromium libglib2.0-bin desktop-file-utils file procps lintian
  weston xwayland
)
windows_packages=(g++-mingw-w64-x86-64-posix wine wine64 libeigen3-dev googletest nsis)
# The plain-Debian test makes a fresh root of its own.
test_packages+=(debootstrap)

parts=("$@")
[ ${#parts[@]} -gt 0 ] || parts=(run test windows)
packages=()
for part in "${parts[@]}"; do
  case $part in
    run) packages+=("${run_packages[@]}") ;;
    test) packages+=("${test_packages[@]}") ;;
    windows) packages+=("${windows_packages[@]}") ;;
    *)
      echo "setup: unknown part '$part' (run, test or windows)" >&2
      exit 2
      ;;
  esac
done

# The pages' tools run on the machine's Node.js when it is one they accept; Debian's nodejs and
# npm only where there is none, at least to fetch a newer one with (below).
twl_use_node || command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo=""; [ "$(id -u)" = 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi

# The private desktop (tests/lib/desktop.sh) runs the program with LC_ALL=zh_CN.UTF-8, so that
# its texts are the Chinese ones the tests expect; the toolkit warns on a locale the C library
# lacks.
if ! locale -a 2>/dev/null | grep -qix 'zh_CN\.utf-\?8'; then
  echo "setup: generating the zh_CN.UTF-8 locale"
  sudo=""; [ "$(id -u)" = 0 ] || sudo=sudo
  # Listed in locale.gen, so that a later locale-gen keeps it.
  $sudo sed -i 's/^# *\(zh_CN\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -qx 'zh_CN\.UTF-8 UTF-8' /etc/locale.gen ||
    echo 'zh_CN.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  $sudo locale-gen >/dev/null
fi

# A Node.js the pages' tools accept: the system's, or else one from the npm registry (its builds
# are packages there, one per architecture), with an npm of the same generation, into build/node/.
# npm checks each tarball against the registry's integrity hash.
node_range=$(twl_node_range)
node_version=$(twl_node_version)
if ! twl_use_node; then
  arch=$(node -p process.arch 2>/dev/null) || arch=$(uname -m)
  echo "setup: fetching Node.js $node_range for linux-$arch into build/node/"
  mkdir -p "$twl_node_dir"
  if ! npm install --prefix "$twl_node_dir" --no-audit --no-fund --ignore-scripts --loglevel=error \
      "node-linux-$arch@$node_range" "npm@^10" >"$twl_node_dir/fetch.log" 2>&1 || ! twl_use_node; then
    echo "setup: the pages need Node.js $node_range (ui/package.json \"engines\") with npm;" \
      "this machine has ${node_version:-none} and none could be fetched for linux-$arch" \
      "(build/node/fetch.log): install one and put it first in PATH" >&2
    exit 1
  fi
fi

# The pages' packages, exactly as locked, for this Node.js and architecture (npm leaves out what
# a package does not support on the Node.js it runs on, such as a native binding).
if [ -f ui/package-lock.json ]; then
  stamp=ui/node_modules/.twl-lock
  want="$(sha256sum <ui/package-lock.json | cut -d' ' -f1) node $(node --version) $(node -p process.arch)"
  if [ "$(cat "$stamp" 2>/dev/null)" != "$want" ]; then
    echo "setup: npm ci in ui/ (Node.js $(node --version))"
    (cd ui && npm ci --no-audit --no-fund --loglevel=error)
    echo "$want" >"$stamp"
  fi
fi

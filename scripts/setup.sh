#!/usr/bin/env bash
# Installs what the project needs, in parts: Debian packages and the pages' npm packages.
#   scripts/setup.sh [run] [test] [windows]   (no part named: all three)
#   run      build the pages and the program and run it (on a private desktop when there is no
#            display): what scripts/run.sh needs
#   test     what the tests, the fuzzers, the benchmarks and the package check add
#   windows  what the cross build for Windows and its tests under Wine add
# Idempotent and quiet; quick when everything is already there.
set -euo pipefail
cd "$(dirname "$0")/.."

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

# Node.js comes with the machine (its npm with it); Debian's only where there is none.
command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)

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

# The private desktop (tests/gui/desktop_env.sh) runs the program with LC_ALL=zh_CN.UTF-8, so that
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

# The pages' packages, exactly as locked (every part builds the pages).
if [ -f ui/package-lock.json ]; then
  stamp=ui/node_modules/.twl-lock
  if ! cmp -s ui/package-lock.json "$stamp" 2>/dev/null; then
    echo "setup: npm ci in ui/"
    (cd ui && npm ci --no-audit --no-fund --loglevel=error)
    cp ui/package-lock.json "$stamp"
  fi
fi

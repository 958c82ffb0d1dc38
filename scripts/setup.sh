#!/usr/bin/env bash
# Installs everything the project needs: Debian packages and the pages' npm packages.
# Idempotent and quiet; quick when everything is already there.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config clang clang-format libclang-rt-14-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev libayatana-appindicator3-dev libpulse-dev
  libcurl4-openssl-dev nlohmann-json3-dev libfftw3-dev libgtest-dev libgmock-dev libbenchmark-dev
  libx11-dev libxrandr-dev
  xvfb xdotool x11-utils imagemagick openbox trayer xcompmgr dbus dbus-x11
  pulseaudio pulseaudio-utils playerctl libnotify-bin sox iproute2 strace cava
  python3-dbus python3-gi chromium x11-xserver-utils libglib2.0-bin fonts-noto-cjk fonts-noto-color-emoji
  desktop-file-utils file procps
  g++-mingw-w64-x86-64-posix wine wine64 libeigen3-dev googletest
  nsis
)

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

# The pages' packages, exactly as locked.
if [ -f ui/package-lock.json ]; then
  stamp=ui/node_modules/.twl-lock
  if ! cmp -s ui/package-lock.json "$stamp" 2>/dev/null; then
    echo "setup: npm ci in ui/"
    (cd ui && npm ci --no-audit --no-fund --loglevel=error)
    cp ui/package-lock.json "$stamp"
  fi
fi

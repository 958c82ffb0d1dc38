#!/usr/bin/env bash
# A new user's first run on a plain Debian 12: a fresh root made by debootstrap from the Debian
# mirror this machine's apt uses (bookworm with its updates and security suites, upgraded), this
# machine's certificate authorities copied in as a real machine has its own, then in it, as root
# and with no LANG, a copy of the checkout's tracked files runs scripts/setup.sh run and
# scripts/run.sh until the screenshot exists and is not one colour. Prints the time of each
# phase. Needs root (chroot, mounts) and debootstrap (scripts/setup.sh test).
#
# The root is built anew every run; what is downloaded is kept between runs in
# build/plain-debian/cache (debootstrap's tarball of the base packages, apt's archive of .debs,
# seeded from this machine's apt archive), so a run downloads only what this machine lacks but
# installs and builds everything again.
# Every mount lives in a private mount namespace, gone when the run ends however it ends.
# TWL_PLAIN_DEBIAN_KEEP=1 keeps the root afterwards (build/plain-debian/root).
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$PWD/build/plain-debian
root=$work/root
cache=$work/cache
suite=bookworm

say() { echo "plain-debian: $*"; }
fail() {
  echo "plain-debian: $*" >&2
  exit 1
}

# Every process whose root is the plain root, by pid (what run.sh leaves behind after a failure).
stop_root_processes() {
  local proc pids=() pid
  for proc in /proc/[0-9]*; do
    [ "$(readlink "$proc/root" 2>/dev/null)" = "$root" ] && pids+=("${proc#/proc/}")
  done
  [ ${#pids[@]} -gt 0 ] || return 0
  kill "${pids[@]}" 2>/dev/null || true
  for _ in $(seq 50); do
    for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && break; done
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -9 "${pids[@]}" 2>/dev/null || true
}

phase_start=0
phase() {
  local now
  now=$(date +%s)
  [ -z "${phase_name:-}" ] || say "$phase_name: $((now - phase_start)) s" | tee -a "$work/times"
  phase_name=$1
  phase_start=$now
  [ -z "$phase_name" ] || say "$phase_name ..."
}

if [ "${TWL_PLAIN_DEBIAN_INNER:-0}" != 1 ]; then
  [ "$(id -u)" = 0 ] || fail "needs root (debootstrap, chroot and mounts)"
  command -v debootstrap >/dev/null || fail "needs debootstrap: scripts/setup.sh test installs it"
  command -v unshare >/dev/null || fail "needs unshare (util-linux)"
  stop_root_processes
  rm -rf "$root" "$work/times"
  mkdir -p "$cache/archives/partial" "$root"
  cleanup() {
    stop_root_processes
    [ "${TWL_PLAIN_DEBIAN_KEEP:-0}" = 1 ] || rm -rf --one-file-system "$root"
  }
  trap cleanup EXIT
  started=$(date +%s)
  status=0
  TWL_PLAIN_DEBIAN_INNER=1 unshare --mount --propagation private "$0" || status=$?
  say "total: $(($(date +%s) - started)) s"
  [ "$status" = 0 ] || fail "failed (status $status)"
  say "passed: out/screenshot.png of the plain root is in $work/screenshot.png"
  exit 0
fi

# From here on in a mount namespace of our own: nothing mounted below leaks out.
mirror=${TWL_DEBIAN_MIRROR:-$(apt-cache policy | awk -v s="$suite/main" '$3 == s {print $2; exit}')}
security=${TWL_DEBIAN_SECURITY_MIRROR:-$(apt-cache policy |
  awk -v s="$suite-security/main" '$3 == s {print $2; exit}')}
[ -n "$mirror" ] || fail "no Debian $suite mirror in this machine's apt sources (set TWL_DEBIAN_MIRROR)"

phase "debootstrap $suite"
tarball=$cache/$suite-base.tgz
if [ ! -s "$tarball" ]; then
  rm -rf "$work/download"
  debootstrap --make-tarball="$tarball.part" "$suite" "$work/download" "$mirror" >/dev/null
  mv "$tarball.part" "$tarball"
  rm -rf "$work/download"
fi
debootstrap --unpack-tarball="$tarball" "$suite" "$root" "$mirror" >"$work/debootstrap.log" ||
  fail "debootstrap failed: see $work/debootstrap.log"

# What the machine brings: its network names and its certificate authorities (a machine behind
# a TLS-inspecting gateway has that gateway's among them, added the Debian way so that the
# ca-certificates package keeps them).
cp /etc/resolv.conf "$root/etc/resolv.conf"
mkdir -p "$root/etc/ssl/certs" "$root/usr/local/share/ca-certificates"
cp /etc/ssl/certs/ca-certificates.crt "$root/etc/ssl/certs/"
if [ -d /usr/local/share/ca-certificates ]; then
  cp -r /usr/local/share/ca-certificates/. "$root/usr/local/share/ca-certificates/"
fi
# A throwaway root: dpkg need not sync every file it unpacks (most of the set-up's time on a busy
# disk).
echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/twl-unsafe-io"
{
  echo "deb $mirror $suite main"
  echo "deb $mirror $suite-updates main"
  [ -z "$security" ] || echo "deb $security $suite-security main"
} >"$root/etc/apt/sources.list"

mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"  # apt logs through a terminal
mount -t tmpfs -o mode=1777 shm "$root/dev/shm"
# Downloads kept between runs, seeded with what this machine's own apt has already downloaded
# (hard links when on the same file system; TWL_PLAIN_DEBIAN_SEED=0 leaves it out). apt checks
# every .deb against the root's own package lists and fetches again what does not match; the
# root still installs every package itself.
if [ "${TWL_PLAIN_DEBIAN_SEED:-1}" = 1 ]; then
  find /var/cache/apt/archives -maxdepth 1 -name '*.deb' -exec cp -ln -t "$cache/archives" {} + \
    2>/dev/null ||
    find /var/cache/apt/archives -maxdepth 1 -name '*.deb' -exec cp -n -t "$cache/archives" {} +
fi
mount --bind "$cache/archives" "$root/var/cache/apt/archives"

# A login's environment: no display, no language, root's home.
in_root() {
  exec env -i HOME=/root TERM=dumb PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    ${NODE_EXTRA_CA_CERTS:+NODE_EXTRA_CA_CERTS=$NODE_EXTRA_CA_CERTS} \
    ${http_proxy:+http_proxy=$http_proxy} ${https_proxy:+https_proxy=$https_proxy} \
    ${no_proxy:+no_proxy=$no_proxy} \
    chroot "$root" /bin/bash -c "$1"
}

phase "apt-get upgrade (updates and security suites)"
(in_root 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get upgrade -y -qq >/dev/null')

src=/root/tidewell
mkdir -p "$root$src"
git ls-files -z | tar --null -T - -c --ignore-failed-read 2>/dev/null | tar -x -C "$root$src"

phase "scripts/setup.sh run (Debian packages, Node.js, the pages' packages)"
(in_root "cd $src && scripts/setup.sh run")

phase "scripts/run.sh up to its screenshot (the pages, the program's build, its start)"
shot=$root$src/out/screenshot.png
# One process from here on: the subshell, env and chroot each exec the next, so this is run.sh.
(in_root "cd $src && exec scripts/run.sh") >"$work/run.log" 2>&1 &
run_pid=$!
# The build takes minutes on a small machine: an hour at most.
for _ in $(seq 3600); do
  grep -q '^run: screenshot of the screen at' "$work/run.log" && break
  kill -0 "$run_pid" 2>/dev/null || break
  sleep 1
done
if ! grep -q '^run: screenshot of the screen at' "$work/run.log"; then
  tail -n 30 "$work/run.log" >&2
  fail "scripts/run.sh ended or timed out without a screenshot (log: $work/run.log)"
fi
phase ""
cp "$shot" "$work/screenshot.png"
# As Ctrl+C would: run.sh stops the program and its private desktop.
kill -TERM "$run_pid" 2>/dev/null || true
wait "$run_pid" 2>/dev/null || true

flat=$(convert "$work/screenshot.png" -colorspace Gray -format '%[fx:standard_deviation>0.03?0:1]' info:)
[ "$flat" = 0 ] || fail "the screenshot is one colour: $work/screenshot.png"

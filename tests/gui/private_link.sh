# Sourced after tests/lib/desktop.sh: a network link the program counts, with traffic on demand,
# and no frame leaving the machine. A veth pair whose far end sits in a network namespace of the
# test; the program runs in a mount namespace of its own where the stand-in /sys/class/net
# ($sysnet) gives the near end a hardware device, so it is counted like a network card.
# Needs root and namespaces: `private_link_possible` says whether they are there.
private_link_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

private_link_possible() {
  [ "$(id -u)" = 0 ] && unshare --net --mount true 2>/dev/null
}

own_net_namespace() { [ "$(readlink "/proc/$1/ns/net")" != "$(readlink /proc/self/ns/net)" ]; }
# private_link_start PREFIX: makes the pair ($link here, ${link}n in the namespace $ns_pid).
private_link_start() {
  unshare --net sleep 86400 &
  ns_pid=$!
  desktop_pids+=("$ns_pid")
  link=$1$$
  wait_for 5 own_net_namespace "$ns_pid" || return 1
  ip link add "$link" type veth peer name "${link}n" netns "$ns_pid" || return 1
  ip link set "$link" up
  nsenter --net="/proc/$ns_pid/ns/net" ip link set "${link}n" up
  sysnet=$desktop_root/sysnet
  mkdir -p "$sysnet/$link"
  ln -s ../../devices/pci0000:00/0000:00:1f.6 "$sysnet/$link/device"
}

# traffic on|off: 60 kB/s sent and 140 kB/s received on the link, or none
traffic() {
  if [ "$1" = on ]; then
    python3 "$private_link_here/panel_traffic.py" "$link" 600 &
    up_pid=$!
    nsenter --net="/proc/$ns_pid/ns/net" python3 "$private_link_here/panel_traffic.py" "${link}n" 1400 &
    down_pid=$!
    desktop_pids+=("$up_pid" "$down_pid")
  else
    kill "$up_pid" "$down_pid" 2>/dev/null
    wait "$up_pid" "$down_pid" 2>/dev/null
  fi
}

# The panel's samples as an observer reports them ("TWLTEST panel-speeds UP / DOWN", on change),
# in OUTPUT after its line FROM. Quiet is below 1 KB/s each way.
#   link_busy OUTPUT FROM   a sample with traffic
#   link_quiet OUTPUT FROM  a quiet one: after traffic stopped (line FROM), every sample that
#                           carried some is in the page's memory
link_speeds() { tail -n "+$(($2 + 1))" "$1" | sed -n 's/.*TWLTEST panel-speeds //p'; }
link_busy() { link_speeds "$1" "$2" | grep -qvE '^[0-9.]+ B/s / [0-9.]+ B/s$'; }
link_quiet() { link_speeds "$1" "$2" | grep -qE '^[0-9.]+ B/s / [0-9.]+ B/s$'; }

# run_in_link_view COMMAND...: COMMAND in a mount namespace of its own that sees $sysnet as
# /sys/class/net (standard input, output and error as given by the caller).
run_in_link_view() {
  unshare --mount --propagation private sh -c 'mount --bind "$1" /sys/class/net && shift && exec "$@"' \
    sh "$sysnet" "$@"
}

#!/usr/bin/env bash
# System messages on the installed program: a volume change through PulseAudio shows
# "当前系统音量 N%"; the latency probe's loopback port closed shows "网络连接已断开" and the
# red dot, open again "网络已恢复连接" and the green dot. Usage: system_messages.sh BUILD_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/environment.sh"
e2e_start "${1:?build folder}"
e2e_observed_pages

out=$desktop_root/run.out
launch "$out" --autostart
widget=$(window_id "TWL Widget")
check "island at rest" wait_for 15 size_is "$widget" 150x34
check "latency good" wait_for 10 seen_is "$out" latency good
# The volume watcher's first reading is its baseline: it is taken on its kept connection.
wait_for 10 pulse_client "$program_pid"

# toast TEXT NAME: the island shows TEXT as a system message at 260x42 and returns to rest
toast() {
  check "toast \"$1\"" wait_for 12 seen_is "$out" toast "$1"
  check "  at 260x42" wait_for 2 size_is "$widget" 260x42
  sleep 0.5
  shot "$2" "$widget"
  check "  back at rest" wait_for 5 size_is "$widget" 150x34
}

pactl set-sink-volume @DEFAULT_SINK@ 70%
toast "当前系统音量 70%" volume-70
pactl set-sink-volume @DEFAULT_SINK@ 35%
toast "当前系统音量 35%" volume-35

probe_down
toast "网络连接已断开" connection-lost
check "the dot turns red" seen_is "$out" latency error
probe_up
toast "网络已恢复连接" connection-restored
check "the dot turns green" seen_is "$out" latency good
check "each message once" test "$(grep -ac 'TWLTEST toast 网络' "$out")" = 2

quit; status=$?
check "quits through 强制退出 ($status)" test "$status" = 0
check_stderr "$out"
finish

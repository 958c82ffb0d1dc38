#!/usr/bin/env bash
# Where the program's proportional memory lies next to the bare program drawing the same way: PSS
# of the host and its web and network processes, each split by the kind of mapping (malloc heap,
# other anonymous memory, shared memory such as the views' backing stores, fonts, libraries, other
# files), some seconds after an autostart (both pages loaded, the panel hidden) on a private
# desktop with a compositor, as bench/idle_bench.sh measures it. Reported, not asserted.
#   bench/memory_breakdown.sh [SECONDS]
# TWL_BENCH_PROGRAM=path measures another build; TWL_BENCH_SHOW_PANEL=1 starts the program as a
# person does (the panel shows) and closes the panel before measuring.
set -u
cd "$(dirname "$0")/.."
wait_s=${1:-10}
show_panel=${TWL_BENCH_SHOW_PANEL:-0}
start_args=(--autostart)
[ "$show_panel" = 1 ] && start_args=()
program=${TWL_BENCH_PROGRAM:-$PWD/build/release/tidewell}
bare=$PWD/build/release/twl_bare_webview
for exe in "$program" "$bare"; do
  [ -x "$exe" ] || { echo "build $exe first"; exit 1; }
done
export TWL_ENV_COMPOSITOR=1
source tests/lib/desktop.sh
source bench/desktop_measure.sh
desktop_start || exit 1

# "role category kB" lines of a process tree, summed.
breakdown() {  # breakdown PID
  local p
  for p in $(process_tree "$1"); do
    awk -v role="$(process_role "$p")" '
      /^[0-9a-f]+-[0-9a-f]+ / {
        path = $6
        for (i = 7; i <= NF; i++) path = path " " $i
        if (path == "") kind = "anonymous"
        else if (path == "[heap]") kind = "malloc-heap"
        else if (path ~ /^\[stack/) kind = "stacks"
        else if (path ~ /^\[/) kind = "kernel"
        else if (path ~ /memfd:|^\/dev\/shm|SYSV|^\/dev\/dri/) kind = "shared-memory"
        else if (path ~ /\.(ttf|ttc|otf|pcf)(\.gz)?( |$)|fonts/) kind = "fonts"
        else if (path ~ /\.so([.0-9]*)?( \(deleted\))?$/) kind = "libraries"
        else kind = "files"
        next
      }
      /^Pss:/ { sum[kind] += $2 }
      END { for (k in sum) print role, k, sum[k] }' "/proc/$p/smaps" 2>/dev/null
  done | awk '{t[$1 " " $2] += $3} END {for (k in t) print k, t[k]}' | sort
}

measure() {  # measure LABEL TITLE COMMAND...: prints the breakdown after $wait_s s
  local label=$1 title=$2 ms pid
  shift 2
  rm -rf "${XDG_DATA_HOME:?}"/* "${XDG_CACHE_HOME:?}"/* "${XDG_RUNTIME_DIR:?}"/*
  read -r ms pid < <(time_to_map "$title" "$@")
  desktop_pids+=("$pid")
  sleep "$wait_s"
  if [ "$label" = program ] && [ "$show_panel" = 1 ]; then
    # Closed as a person closes it: the window manager's close key, which hides the panel.
    local panel
    panel=$(xdotool search --onlyvisible --name '^TWL 控制台$' 2>/dev/null | head -n 1)
    if [ -n "$panel" ]; then
      xdotool windowactivate --sync "$panel" key alt+F4 2>/dev/null
      sleep 5
      xdotool search --onlyvisible --name '^TWL 控制台$' >/dev/null 2>&1 && echo "  (the panel did not hide)" >&2
    else
      echo "  (no panel window shown)" >&2
    fi
  fi
  breakdown "$pid" >"$desktop_root/$label.mem"
  echo "  $label: $(awk '{s += $3} END {printf "%d", s / 1024}' "$desktop_root/$label.mem") MB PSS"
  stop "$pid"
}

echo "== PSS by process and kind of mapping, $wait_s s after the window showed (kB)"
rm -rf "${XDG_DATA_HOME:?}"/*
read -r _ pid < <(time_to_map "TWL Widget" "$program" --autostart)
desktop_pids+=("$pid")
mapfile -t render_env < <(for c in $(pgrep -P "$pid"); do
  [ "$(process_role "$c")" = web ] && tr '\0' '\n' <"/proc/$c/environ" |
    grep -E '^(WEBKIT_DISABLE_COMPOSITING_MODE|WEBKIT_SKIA_ENABLE_CPU_RENDERING|LIBGL_ALWAYS_SOFTWARE)='
done)
stop "$pid"
echo "  rendering: ${render_env[*]:-(engine default)}"
measure program "TWL Widget" "$program" "${start_args[@]}"
measure bare "bare webview" env "${render_env[@]}" "$bare"
join -a1 -a2 -e 0 -o 0,1.2,2.2 <(awk '{print $1 "/" $2, $3}' "$desktop_root/program.mem" | sort) \
  <(awk '{print $1 "/" $2, $3}' "$desktop_root/bare.mem" | sort) |
  awk 'BEGIN {printf "  %-28s %9s %9s %9s\n", "process/kind", "program", "bare", "more"}
       {printf "  %-28s %9d %9d %9d\n", $1, $2, $3, $2 - $3; p += $2; b += $3}
       END {printf "  %-28s %9d %9d %9d\n", "total", p, b, p - b}'

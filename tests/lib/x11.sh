# Sourced: small probes of the X11 desktop in $DISPLAY (xwininfo, xdotool, xprop).
#   geometry WINDOW          "x y w h" of the window's client area on the screen
#   window_id TITLE [SECONDS] the first window with exactly this title, waited for (15 s)
#   is_viewable WINDOW       the window is mapped and its parents too
#   client_size WINDOW       "WxH"
#   screen_size              "w h" of the root window
#   painted WINDOW           the window shows more than one flat colour on the screen
#   pointer_click X Y [BUTTON] the pointer moved there and a click
source "$(dirname "${BASH_SOURCE[0]}")/wait.sh"

geometry() {
  xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ {x=$NF}
    /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}
client_size() { geometry "$1" | awk '{print $3 "x" $4}'; }
screen_size() { xwininfo -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}'; }
is_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# xdotool's --sync waits for the pointer to arrive, forever when it cannot (a place off the
# screen) and, run under timeout, when it is there already: bounded, and no wait for a pointer
# already in place.
pointer_click() {
  if [ "$(xdotool getmouselocation 2>/dev/null | cut -d' ' -f1-2)" = "x:$1 y:$2" ]; then
    xdotool click "${3:-1}"
  else
    timeout 10 xdotool mousemove --sync "$1" "$2" click "${3:-1}"
  fi
}
x11_window_named() { xdotool search --name "^$1\$" 2>/dev/null | head -n 1 | grep .; }
window_id() { wait_for "${2:-15}" x11_window_named "$1" >/dev/null && x11_window_named "$1"; }
# painted WINDOW: the window shows more than one flat colour on the screen
painted() {
  local x y w h
  read -r x y w h <<<"$(geometry "$1")"
  [ -n "$h" ] || return 1
  [ "$(import -window root png:- 2>/dev/null | convert png:- -crop "${w}x${h}+${x}+${y}" +repage \
    -colorspace Gray -format '%[fx:standard_deviation>0.03?1:0]' info: 2>/dev/null)" = 1 ]
}

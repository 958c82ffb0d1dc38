#include "platform/windows/gui/display_changes.h"

#include <windows.h>

#include <cmath>

namespace twl {

bool may_change_monitors(unsigned message, std::uintptr_t wparam) {
  switch (message) {
    case WM_DISPLAYCHANGE:  // a mode, a monitor added or removed, the layout
    case WM_DPICHANGED:     // a monitor's scale, or a window moved to another one
      return true;
    case WM_SETTINGCHANGE:  // the taskbar moved: sent with changes of layout too
      return wparam == SPI_SETWORKAREA;
    default:
      return false;
  }
}

bool same_monitors(const std::vector<MonitorArea>& a, const std::vector<MonitorArea>& b) {
  auto same = [](const MonitorArea& x, const MonitorArea& y) {
    return x.x == y.x && x.y == y.y && x.width == y.width && x.height == y.height &&
           x.scale == y.scale && x.primary == y.primary;
  };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!same(a[i], b[i])) return false;
  return true;
}

DpiChange plan_dpi_change(const DpiChangeRequest& request) {
  auto low = static_cast<unsigned>(request.wparam & 0xFFFF);
  auto high = static_cast<unsigned>((request.wparam >> 16) & 0xFFFF);
  unsigned dpi = low != 0 ? low : high;
  if (dpi == 0) dpi = request.old_dpi;
  if (!request.placed_by_host || request.old_dpi == 0)
    return {dpi, request.suggested, TellHost::no};

  auto rescaled = [&](std::int32_t length) {
    return static_cast<std::int32_t>(
        std::lround(static_cast<double>(length) * dpi / request.old_dpi));
  };
  const ScreenRect& now = request.current;
  std::int32_t width = rescaled(now.right - now.left), height = rescaled(now.bottom - now.top);
  // Twice the centre, so an odd width does not drift by a pixel.
  std::int32_t centre_twice = request.suggested.left + request.suggested.right;
  std::int32_t left = static_cast<std::int32_t>(std::floor((centre_twice - width) / 2.0));
  ScreenRect outer{left, request.suggested.top, left + width, request.suggested.top + height};
  return {dpi, outer, request.in_move_loop ? TellHost::after_the_move : TellHost::now};
}

}  // namespace twl

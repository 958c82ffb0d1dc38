/*
 * Decides from plain values whether the island should be raised over the foreground window, and
 * which monitor a window belongs to. A window class name is reduced to a kind, and the raise
 * decision combines that kind with the foreground and monitor rectangles. Nothing is stored
 * between calls.
 */
#include "core/island_window_zorder.h"

#include <algorithm>
#include <cstdint>

namespace twl {

ForegroundKind foreground_kind_from_class_name(std::string_view class_name) {
  if (class_name == "#32768") return ForegroundKind::PopupMenu;
  if (class_name == "Progman" || class_name == "WorkerW") return ForegroundKind::Desktop;
  return ForegroundKind::Other;
}

namespace {

// Strict comparisons: rectangles sharing only an edge, such as side-by-side monitors meeting at x
// = 1920, do not overlap.
bool overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

bool should_raise_island(const std::optional<ForegroundWindow>& foreground,
                         const std::optional<ScreenRect>& island_monitor) {
  if (!foreground) return true;
  // Tested before the full-screen check, so an open menu blocks raising whatever its size.
  if (foreground->kind == ForegroundKind::PopupMenu) return false;
  bool full_screen = foreground->rect == foreground->monitor;
  // The desktop can fill its monitor too, so its kind has to tell it from a full-screen
  // application.
  if (!full_screen || foreground->kind == ForegroundKind::Desktop) return true;
  // Compared by overlap, not equality: two readings of one monitor may round differently.
  return island_monitor && !overlap(*island_monitor, foreground->monitor);
}

std::optional<std::size_t> nearest_monitor(const ScreenRect& window,
                                           std::span<const ScreenRect> monitors) {
  std::optional<std::size_t> best;
  std::int64_t best_overlap = 0;
  std::int64_t best_distance = 0;
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    const ScreenRect& m = monitors[i];
    // An extent is negative when the rectangles are apart on that axis; both must be positive
    // before multiplying, or two negatives would look like an overlap.
    std::int64_t overlap_w =
        std::min<std::int64_t>(window.right, m.right) - std::max<std::int64_t>(window.left, m.left);
    std::int64_t overlap_h =
        std::min<std::int64_t>(window.bottom, m.bottom) - std::max<std::int64_t>(window.top, m.top);
    std::int64_t overlap = overlap_w > 0 && overlap_h > 0 ? overlap_w * overlap_h : 0;
    // Gap between the two rectangles along each axis; zero where they meet or overlap.
    std::int64_t dx = std::max<std::int64_t>(
        {0, std::int64_t{m.left} - window.right, std::int64_t{window.left} - m.right});
    std::int64_t dy = std::max<std::int64_t>(
        {0, std::int64_t{m.top} - window.bottom, std::int64_t{window.top} - m.bottom});
    std::int64_t distance = dx + dy;
    // The larger overlap wins. Distance decides only while nothing overlaps, and ties keep the
    // earlier monitor.
    bool better = !best || overlap > best_overlap ||
                  (overlap == 0 && best_overlap == 0 && distance < best_distance);
    if (better) {
      best = i;
      best_overlap = overlap;
      best_distance = distance;
    }
  }
  // Empty only for an empty list, since the first monitor is taken unconditionally.
  return best;
}

}  // namespace twl

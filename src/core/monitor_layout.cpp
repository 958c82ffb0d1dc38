/*
 * Picks a monitor for the island and moves the island back onto one, using rectangle arithmetic
 * alone. Both docking and moving go through monitor_of_rect, which passes the bare areas to
 * nearest_monitor in the caller's order, so a returned index fits the caller's own list. Nothing
 * is kept between calls.
 */
#include "core/monitor_layout.h"

#include <algorithm>
#include <cstdint>

#include "core/island_window_zorder.h"

namespace twl {
namespace {

// Shared edges count as inside, so an island flush with a monitor's border is left where it is.
bool contains(const ScreenRect& outer, const ScreenRect& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// The start of a span of `length` moved the least onto [low, high); the start stays at `low`
// when the span is longer than the range.
std::int64_t slide_into(std::int64_t start, std::int64_t length, std::int64_t low,
                        std::int64_t high) {
  // The lower bound is applied last so that it wins for a span that is too long: start -100,
  // length 2200 in [0, 1920) gives min(-100, -280) = -280, then 0.
  return std::max(low, std::min(start, high - length));
}

// Strict comparisons: rectangles that merely share an edge do not overlap.
bool overlaps(const ScreenRect& a, const ScreenRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

std::optional<std::size_t> docking_monitor(const std::optional<ScreenRect>& island,
                                           std::span<const MonitorRect> monitors) {
  if (monitors.empty()) return std::nullopt;
  // The overlap is tested first because monitor_of_rect also answers for an island that lies on no
  // monitor, where the primary is wanted instead of the closest.
  if (island && std::ranges::any_of(
                    monitors, [&](const MonitorRect& m) { return overlaps(m.area, *island); }))
    return monitor_of_rect(*island, monitors);
  auto primary = std::ranges::find_if(monitors, &MonitorRect::primary);
  // Index 0 is valid here because the empty list has already returned.
  return primary == monitors.end() ? 0 : static_cast<std::size_t>(primary - monitors.begin());
}

std::optional<std::size_t> monitor_of_rect(const ScreenRect& window,
                                           std::span<const MonitorRect> monitors) {
  std::vector<ScreenRect> areas;
  areas.reserve(monitors.size());
  for (const MonitorRect& m : monitors) areas.push_back(m.area);
  return nearest_monitor(window, areas);
}

std::optional<FrameRect> keep_on_a_monitor(const ScreenRect& island,
                                           std::span<const MonitorRect> monitors) {
  for (const MonitorRect& m : monitors)
    if (contains(m.area, island)) return std::nullopt;
  std::optional<std::size_t> nearest = monitor_of_rect(island, monitors);
  if (!nearest) return std::nullopt;
  const ScreenRect& m = monitors[*nearest].area;
  // Widened before subtracting, so edges far apart on both sides of zero cannot overflow.
  const std::int64_t width = std::int64_t{island.right} - island.left;
  const std::int64_t height = std::int64_t{island.bottom} - island.top;
  return FrameRect{static_cast<std::int32_t>(slide_into(island.left, width, m.left, m.right)),
                   static_cast<std::int32_t>(slide_into(island.top, height, m.top, m.bottom)),
                   static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
}

}  // namespace twl

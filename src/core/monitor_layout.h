#pragma once
// The island on a desktop of several monitors: which one it docks on, and where it goes when
// monitors come, go, move or change their scale. Fed plain rectangles by each backend.
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "core/island_window.h"

namespace twl {

// A monitor's full rectangle in physical pixels, and whether the system calls it the primary.
struct MonitorRect {
  ScreenRect area;
  bool primary = false;
  bool operator==(const MonitorRect&) const = default;
};

// The monitor the island docks on: the one it is on (sharing the largest area with it), so that
// docking never takes it away from the monitor the user put it on. When it is on none (not yet
// placed: `island` empty; or its monitor just left) the primary, or the first when none is
// marked. Nothing for an empty list.
std::optional<std::size_t> docking_monitor(const std::optional<ScreenRect>& island,
                                           std::span<const MonitorRect> monitors);

// The monitor the island is on: the one sharing the largest area with it, else the closest.
std::optional<std::size_t> monitor_of_rect(const ScreenRect& window,
                                           std::span<const MonitorRect> monitors);

// Where the island's outer rectangle goes after the monitors changed: nothing while it lies
// wholly on one monitor (or when there is no monitor to go to); otherwise the same size moved
// the least distance onto the nearest monitor, wholly inside it. An island larger than that
// monitor keeps its top-left corner on it.
std::optional<FrameRect> keep_on_a_monitor(const ScreenRect& island,
                                           std::span<const MonitorRect> monitors);

}  // namespace twl

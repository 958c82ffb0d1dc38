#pragma once
// The island window commands: the resize animation, topmost upkeep, visibility and bounds.
// Without a shell (no window registry) they act as if the window did not exist.
#include "app/host.h"
#include "core/window_labels.h"

namespace twl {

inline constexpr std::string_view island_window_label = window_labels::island;

// What the page asks of the island's resize: the size it has, the size it wants (physical
// pixels), and whether the island is pinned in place.
struct IslandResize {
  double start_width, start_height, target_width, target_height;
  bool pinned;
};

// Advances the generation first, then animates the calling window on a thread of its own.
// Always answers null.
Answer start_island_animation(Host& host, const IslandResize& resize, const CallContext& context);
Answer force_window_topmost(Host& host);
Answer is_widget_visible(Host& host);
Answer set_window_bounds(Host& host, const FrameRect& bounds);

// The monitors changed (UI thread): keeps the new list for the topmost rule, moves the island
// wholly onto a monitor when it no longer is on one (a running resize follows it), and tells the
// pages with "monitors-changed" so a docked island docks again. `announce` false only records
// the list (at start).
void follow_monitor_change(Host& host, std::vector<MonitorRect> monitors, bool announce = true);

}  // namespace twl

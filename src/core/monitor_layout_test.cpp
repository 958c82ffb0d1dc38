/*
 * Tests for choosing the island's monitor and for bringing the island back after the monitors
 * change. Three fixed monitors, one of them at negative coordinates, are combined into lists, and
 * results are compared as list indexes or as the moved frame. The cases concentrate on islands
 * that straddle two monitors, touch an edge or lie outside the desktop.
 */
#include "core/monitor_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace twl {
namespace {

// Rectangles are given as left, top, right, bottom. This one and the next share the edge x = 1920.
constexpr ScreenRect left{0, 0, 1920, 1080};
constexpr ScreenRect right{1920, 0, 3840, 1080};
// Meets the first monitor only at the origin, so its coordinates are negative and the areas beside
// that corner belong to no monitor.
constexpr ScreenRect above_left{-1280, -1024, 0, 0};

TEST(DockingMonitor, IsTheIslandsOwnElseThePrimaryElseTheFirst) {
  struct Case {
    const char* name;
    std::optional<ScreenRect> island;
    std::vector<MonitorRect> monitors;
    std::optional<std::size_t> expected;
  };
  const std::vector<MonitorRect> both = {{left, true}, {right, false}};
  // For the straddling cases the shared area decides: an island from 1890 to 2040 has 30 pixels on
  // the first monitor and 120 on the second, giving 1, while 1800 to 1950 reverses the shares and
  // gives 0. An island starting at x = 1920 shares nothing with the first monitor and falls back
  // to the primary.
  const std::vector<Case> cases = {
      {"no monitor", std::nullopt, {}, std::nullopt},
      {"no monitor, an island", ScreenRect{885, 12, 1035, 46}, {}, std::nullopt},
      // Not placed yet: the primary.
      {"one monitor, not marked", std::nullopt, {{left, false}}, 0},
      {"none marked", std::nullopt, {{right, false}, {left, false}}, 0},
      {"second is primary", std::nullopt, {{left, false}, {right, true}}, 1},
      {"primary left of the origin", std::nullopt, {{left, false}, {above_left, true}}, 1},
      {"two marked: the first of them",
       std::nullopt,
       {{left, false}, {right, true}, {above_left, true}},
       1},
      // Placed: the monitor it is on, primary or not.
      {"on the second monitor", ScreenRect{2500, 300, 2650, 334}, both, 1},
      {"on the primary", ScreenRect{885, 12, 1035, 46}, both, 0},
      {"across two, more on the second", ScreenRect{1890, 40, 2040, 74}, both, 1},
      {"across two, more on the primary", ScreenRect{1800, 40, 1950, 74}, both, 0},
      {"on a monitor above and left", ScreenRect{-700, -500, -550, -466},
       std::vector<MonitorRect>{{left, true}, {above_left, false}}, 1},
      // On none: its monitor just left.
      {"its monitor left", ScreenRect{2500, 300, 2650, 334}, {{left, true}}, 0},
      {"off every monitor, the primary second",
       ScreenRect{5000, 0, 5150, 34},
       {{left, false}, {right, true}},
       1},
      {"touching the edge only", ScreenRect{1920, 0, 2070, 34}, {{left, true}}, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(docking_monitor(c.island, c.monitors), c.expected) << c.name;
}

TEST(KeepOnAMonitor, StaysWhollyOnOneMonitorOrMovesTheLeastOntoTheNearest) {
  const std::vector<MonitorRect> both = {{left, true}, {right, false}};
  const std::vector<MonitorRect> left_only = {{left, true}};
  const std::vector<MonitorRect> odd = {{left, true}, {above_left, false}};
  struct Case {
    const char* name;
    ScreenRect island;
    std::vector<MonitorRect> monitors;
    // The island goes in as four edges, but the expected frame is left, top, width, height.
    std::optional<FrameRect> expected;
  };
  // The axes are handled separately, and one that already fits keeps its position. For {2500, 300,
  // 2800, 368} on the first monitor the width is 300, so left becomes 1920 - 300 = 1620 while top
  // stays 300. Below the monitor, top becomes 1080 - 34 = 1046. The oversized island keeps its
  // 2200 by 1250 size and is pinned at 0, 0.
  const std::vector<Case> cases = {
      {"wholly on the first", {885, 12, 1035, 46}, both, std::nullopt},
      {"wholly on the second", {2500, 300, 2800, 368}, both, std::nullopt},
      {"touching the right edge", {1770, 0, 1920, 34}, both, std::nullopt},
      {"no monitor at all", {2500, 300, 2800, 368}, {}, std::nullopt},
      // The second monitor went away under a dragged island.
      {"its monitor removed", {2500, 300, 2800, 368}, left_only, FrameRect{1620, 300, 300, 68}},
      {"below the remaining one", {200, 1500, 350, 1534}, left_only, FrameRect{200, 1046, 150, 34}},
      {"across two, more on the left", {1800, 40, 1950, 74}, both, FrameRect{1770, 40, 150, 34}},
      {"across two, more on the right", {1890, 40, 2040, 74}, both, FrameRect{1920, 40, 150, 34}},
      {"half off the top", {100, -20, 250, 14}, left_only, FrameRect{100, 0, 150, 34}},
      {"above and left of everything",
       {-3000, -3000, -2850, -2966},
       odd,
       FrameRect{-1280, -1024, 150, 34}},
      {"larger than the monitor", {-100, -50, 2100, 1200}, left_only, FrameRect{0, 0, 2200, 1250}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(keep_on_a_monitor(c.island, c.monitors), c.expected) << c.name;
}

TEST(MonitorOfRect, IsTheNearestMonitor) {
  // The second monitor is marked primary to show that the mark has no influence here: the island
  // at x = 10 still gives 0.
  const std::vector<MonitorRect> both = {{left, false}, {right, true}};
  EXPECT_EQ(monitor_of_rect({2000, 10, 2150, 44}, both), 1u);
  EXPECT_EQ(monitor_of_rect({10, 10, 160, 44}, both), 0u);
  EXPECT_EQ(monitor_of_rect({10, 10, 160, 44}, {}), std::nullopt);
}

}  // namespace
}  // namespace twl

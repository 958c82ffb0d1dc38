/*
 * Table-driven checks of when the island is raised, how a class name maps to a foreground kind,
 * and which monitor a window belongs to. The geometry tests share the two monitor rectangles
 * below, written as left, top, right, bottom in one coordinate space. The tables run in loops with
 * EXPECT, so a failing row is reported and the rows after it still run.
 */
#include "core/island_window_zorder.h"

#include <gtest/gtest.h>

#include <vector>

namespace twl {
namespace {

constexpr ScreenRect primary{0, 0, 1920, 1080};
// 1280 wide and 1024 high, ending at x = 0 where the primary begins: the two touch but share no
// area. Its negative origin catches code that assumes monitors start at 0, 0.
constexpr ScreenRect left_of_primary{-1280, -200, 0, 824};

TEST(IslandZOrder, LeavesMenusAndFullScreenAppsAloneAndRaisesOtherwise) {
  using enum ForegroundKind;
  struct Case {
    const char* name;
    std::optional<ForegroundWindow> foreground;
    bool raise;
  };
  // The near misses are one pixel off: 1919 is not 1920, and a window at 1..1081 has the monitor's
  // size but not its place. Both must raise, so neither a tolerance nor a comparison of sizes
  // alone would pass.
  const std::vector<Case> cases = {
      {"nothing in front", std::nullopt, true},
      {"popup menu", ForegroundWindow{PopupMenu, {10, 10, 200, 300}, primary}, false},
      {"full-screen menu", ForegroundWindow{PopupMenu, primary, primary}, false},
      {"full-screen app", ForegroundWindow{Other, primary, primary}, false},
      {"full-screen on a negative monitor",
       ForegroundWindow{Other, left_of_primary, left_of_primary}, false},
      {"one pixel narrower", ForegroundWindow{Other, {0, 0, 1919, 1080}, primary}, true},
      {"one pixel lower", ForegroundWindow{Other, {0, 1, 1920, 1081}, primary}, true},
      {"desktop covering the monitor", ForegroundWindow{Desktop, primary, primary}, true},
      {"ordinary window", ForegroundWindow{Other, {100, 100, 900, 700}, primary}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(should_raise_island(c.foreground), c.raise) << c.name;
}

TEST(IslandZOrder, AFullScreenWindowLowersTheIslandOnlyOnItsOwnMonitor) {
  using enum ForegroundKind;
  constexpr ScreenRect second{1920, 0, 3840, 1080};
  // The same monitor read through another path, a pixel short after rounding a scale.
  constexpr ScreenRect primary_rounded{0, 0, 1919, 1080};
  struct Case {
    const char* name;
    std::optional<ForegroundWindow> foreground;
    std::optional<ScreenRect> island_monitor;
    bool raise;
  };
  // Sameness is tested by overlap, not equality: the rounded and the 1280x720 rectangles differ
  // from the primary but lie on it, so the island stays down. The second and the left monitor
  // merely share an edge with the primary and count as others. A menu blocks raising whichever
  // monitor it is on.
  const std::vector<Case> cases = {
      {"full screen on the other monitor", ForegroundWindow{Other, second, second}, primary, true},
      {"full screen on the island's monitor", ForegroundWindow{Other, primary, primary}, primary,
       false},
      {"same monitor, rounded differently", ForegroundWindow{Other, primary, primary},
       primary_rounded, false},
      {"mirrored monitors", ForegroundWindow{Other, primary, primary}, ScreenRect{0, 0, 1280, 720},
       false},
      {"island's monitor unknown", ForegroundWindow{Other, second, second}, std::nullopt, false},
      {"monitor left of the primary", ForegroundWindow{Other, left_of_primary, left_of_primary},
       primary, true},
      {"menu on the other monitor", ForegroundWindow{PopupMenu, {2000, 10, 2200, 300}, second},
       primary, false},
      {"ordinary window on the island's monitor",
       ForegroundWindow{Other, {10, 10, 900, 700}, primary}, primary, true},
      {"desktop on the island's monitor", ForegroundWindow{Desktop, primary, primary}, primary,
       true},
      {"nothing in front", std::nullopt, primary, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(should_raise_island(c.foreground, c.island_monitor), c.raise) << c.name;
}

TEST(IslandZOrder, RecognisesMenuAndDesktopClassNamesExactly) {
  using enum ForegroundKind;
  EXPECT_EQ(foreground_kind_from_class_name("#32768"), PopupMenu);
  EXPECT_EQ(foreground_kind_from_class_name("Progman"), Desktop);
  EXPECT_EQ(foreground_kind_from_class_name("WorkerW"), Desktop);
  for (const char* other : {"progman", "WorkerW ", "#3276", "", "Chrome_WidgetWin_1"}) {
    EXPECT_EQ(foreground_kind_from_class_name(other), Other) << other;
  }
}

TEST(NearestMonitor, PrefersTheLargestOverlapThenTheClosest) {
  const std::vector<ScreenRect> monitors = {primary, {1920, 0, 3840, 1080}, left_of_primary};
  struct Case {
    const char* name;
    ScreenRect window;
    std::optional<std::size_t> expected;
  };
  // Expected values are indexes into the list. The window 1700..2000 covers 220 x 400 of the first
  // monitor and 80 x 400 of the second, so 0 wins. With no overlap distance decides: -4000 is 2720
  // from the left monitor's edge at -1280 but 4000 from the primary's.
  for (const Case& c : {
           Case{"inside the second", {2000, 100, 2400, 500}, 1},
           Case{"straddling, more on the first", {1700, 100, 2000, 500}, 0},
           Case{"straddling, more on the second", {1800, 100, 2400, 500}, 1},
           Case{"equal to the third", left_of_primary, 2},
           Case{"below the second, touching none", {2500, 1200, 2600, 1300}, 1},
           Case{"far left of everything", {-5000, 0, -4000, 100}, 2},
       }) {
    EXPECT_EQ(nearest_monitor(c.window, monitors), c.expected) << c.name;
  }
  EXPECT_EQ(nearest_monitor(primary, {}), std::nullopt);
}

}  // namespace
}  // namespace twl

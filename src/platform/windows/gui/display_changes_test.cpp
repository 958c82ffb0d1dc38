/*
 * Checks the monitor and DPI decisions as plain function calls on tables of cases, with no window
 * or message loop needed. Each row carries a name that is streamed into the failure text, so one
 * loop covers a table and a failing row can still be told apart. The EXPECT checks do not end the
 * loop, so later rows run after a failure.
 */
#include "platform/windows/gui/display_changes.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace twl {
namespace {

// The wparam decides only for WM_SETTINGCHANGE, so that message has a row that passes and two that
// do not; the values given with the other messages are ignored by the function.
TEST(DisplayChanges, TheMessagesThatMayChangeMonitors) {
  struct Case {
    const char* name;
    unsigned message;
    std::uintptr_t wparam;
    bool may_change;
  };
  const Case cases[] = {
      {"mode or layout", WM_DISPLAYCHANGE, 32, true},
      {"a window's DPI", WM_DPICHANGED, MAKEWPARAM(144, 144), true},
      {"work area", WM_SETTINGCHANGE, SPI_SETWORKAREA, true},
      {"another setting", WM_SETTINGCHANGE, SPI_SETDESKWALLPAPER, false},
      {"a policy or locale", WM_SETTINGCHANGE, 0, false},
      {"a move", WM_MOVE, 0, false},
      {"a resize", WM_SIZE, SIZE_RESTORED, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(may_change_monitors(c.message, c.wparam), c.may_change) << c.name;
}

TEST(DisplayChanges, MonitorsAreTheSameOnlyWhenEveryFieldAndTheOrderAre) {
  const MonitorArea laptop{0, 0, 1920, 1080, 1, true};
  const MonitorArea external{1920, 0, 2560, 1440, 2, false};
  const std::vector<MonitorArea> both{laptop, external};
  struct Case {
    const char* name;
    std::vector<MonitorArea> other;
    bool same;
  };
  // Each copy of the external monitor gets one changed field below, so a row fails if the
  // comparison stops looking at that field.
  MonitorArea rescaled = external, moved = external, resized = external, made_primary = external;
  rescaled.scale = 1;
  moved.x = -2560;
  resized.width = 1920;
  made_primary.primary = true;
  const Case cases[] = {
      {"identical", both, true},
      {"unplugged", {laptop}, false},
      {"plugged in", {laptop, external, external}, false},
      {"order swapped", {external, laptop}, false},
      {"rescaled", {laptop, rescaled}, false},
      {"moved", {laptop, moved}, false},
      {"resolution", {laptop, resized}, false},
      {"primary", {laptop, made_primary}, false},
      {"none readable", {}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(same_monitors(both, c.other), c.same) << c.name;
  // Two empty lists have equal sizes and the comparing loop never runs, so they count as the same.
  EXPECT_TRUE(same_monitors({}, {}));
}

// Comparing rectangles as "left,top WIDTHxHEIGHT" makes a failed check print both places readably.
std::string text(const ScreenRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
         std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

// From 100 to 125 % the width 301 * 120 / 96 = 376.25 rounds to 376; the doubled centre is 100 +
// 477 = 577, and (577 - 376) / 2 = 100.5 floors to 100, so the right edge is 476. In the odd-width
// row (-3200 - 301) / 2 = -1750.5 floors to -1751, where cutting toward zero would give -1750.
// With no DPI in the message the old 120 stands and the size stays 375x85.
TEST(DisplayChanges, ADpiChangeTakesTheSystemsRectangleOrKeepsTheIslandsPageSize) {
  struct Case {
    const char* name;
    DpiChangeRequest request;
    unsigned dpi;
    ScreenRect outer;
    TellHost tell;
  };
  const Case cases[] = {
      // A framed window goes where the system says, whatever its size was.
      {"panel, 100 to 150 %",
       {96, MAKEWPARAM(144, 144), {10, 20, 1070, 860}, {10, 20, 716, 589}, false, false},
       144,
       {10, 20, 1070, 860},
       TellHost::no},
      {"panel dragged to 200 %",
       {144, MAKEWPARAM(192, 192), {2000, 5, 2900, 700}, {1990, 5, 2600, 500}, false, true},
       192,
       {2000, 5, 2900, 700},
       TellHost::no},
      // The island: its CSS size at the new DPI exactly (the system's 377 is a pixel off),
      // centred on the system's rectangle, at its top.
      {"island, 100 to 125 %",
       {96, MAKEWPARAM(120, 120), {100, 10, 477, 95}, {100, 10, 401, 78}, true, false},
       120,
       {100, 10, 476, 95},
       TellHost::now},
      // 210x36 CSS pixels were 315x54 at 150 %: back to 210x36 at 100 %.
      {"island, 150 to 100 %",
       {144, MAKEWPARAM(96, 96), {900, 0, 1110, 36}, {850, 0, 1165, 54}, true, false},
       96,
       {900, 0, 1110, 36},
       TellHost::now},
      // Left of the primary monitor the centre rounds down as it does on the right.
      {"island left of the primary, dragged",
       {96, MAKEWPARAM(192, 192), {-1850, 40, -1250, 176}, {-200, 40, 100, 108}, true, true},
       192,
       {-1850, 40, -1250, 176},
       TellHost::after_the_move},
      {"island, odd width left of the primary",
       {192, MAKEWPARAM(96, 96), {-1751, 0, -1449, 68}, {-3500, 0, -2898, 136}, true, false},
       96,
       {-1751, 0, -1450, 68},
       TellHost::now},
      // A message with only one half, or none, of the DPI.
      {"island, DPI in the high half only",
       {96, MAKEWPARAM(0, 192), {0, 0, 600, 136}, {0, 0, 300, 68}, true, false},
       192,
       {0, 0, 600, 136},
       TellHost::now},
      {"island, no DPI in the message",
       {120, 0, {0, 0, 500, 80}, {0, 0, 375, 85}, true, false},
       120,
       {62, 0, 437, 85},
       TellHost::now},
  };
  for (const auto& c : cases) {
    DpiChange change = plan_dpi_change(c.request);
    EXPECT_EQ(change.dpi, c.dpi) << c.name;
    EXPECT_EQ(text(change.outer), text(c.outer)) << c.name;
    EXPECT_EQ(change.tell_host, c.tell) << c.name;
  }
}

}  // namespace
}  // namespace twl

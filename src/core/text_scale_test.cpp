/*
 * Checks the panel's size under many factors and rooms, and the factors read from desktop
 * settings. The size cases pass raw factors straight in, so they also cover the limits and the
 * fallback to 1 that the two conversions share. Expected sizes are worked out from a base of 700 x
 * 550.
 */
#include "core/text_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace twl {
namespace {

TEST(TextScale, TheWindowGrowsByTheFactorUpToTheRoom) {
  const LogicalSize panel{700, 550};
  // Sides that are not positive set no limit, so these cases show the factor alone.
  const LogicalSize unknown{0, 0};
  struct Case {
    double factor;
    LogicalSize room;
    // Each side is cut separately: at 1.5 in a room of 1366 x 700, the width 1050 fits while the
    // height 825 becomes 700.
    LogicalSize size;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (const Case& c : {
           Case{1.0, {1920, 1040}, {700, 550}},
           Case{1.25, {1920, 1040}, {875, 688}},  // 687.5 rounds up
           Case{1.5, {1920, 1040}, {1050, 825}},
           Case{2.0, {1920, 1040}, {1400, 1040}},  // taller than the room: the page scrolls
           Case{1.5, {1366, 700}, {1050, 700}},
           Case{1.5, {640, 480}, {640, 480}},  // a small screen limits both sides
           Case{1.0, {640, 480}, {640, 480}},  // even at 100 %
           Case{0.8, {1920, 1040}, {560, 440}},
           Case{1.5, unknown, {1050, 825}},
           Case{1.5, {0, 700}, {1050, 700}},
           Case{10.0, unknown, {2100, 1650}},  // at most 3
           Case{0.1, unknown, {350, 275}},     // at least 0.5
           Case{0.0, unknown, {700, 550}},
           Case{-1.5, unknown, {700, 550}},
           Case{nan, unknown, {700, 550}},
           Case{inf, unknown, {700, 550}},
       }) {
    LogicalSize size = text_scaled_size(panel, c.factor, c.room);
    EXPECT_EQ(size, c.size) << "factor " << c.factor << " room " << c.room.width << "x"
                            << c.room.height << ": " << size.width << "x" << size.height;
  }
}

TEST(TextScale, FactorsFromTheDesktopsSettings) {
  EXPECT_DOUBLE_EQ(text_scale_from_dpi(96), 1.0);
  EXPECT_DOUBLE_EQ(text_scale_from_dpi(120), 1.25);
  EXPECT_DOUBLE_EQ(text_scale_from_dpi(144), 1.5);
  EXPECT_DOUBLE_EQ(text_scale_from_dpi(0), 1.0);   // unset
  EXPECT_DOUBLE_EQ(text_scale_from_dpi(-1), 1.0);  // GTK's "default"
  EXPECT_DOUBLE_EQ(text_scale_from_percent(100), 1.0);
  EXPECT_DOUBLE_EQ(text_scale_from_percent(150), 1.5);
  EXPECT_DOUBLE_EQ(text_scale_from_percent(225), 2.25);
  // 1000 / 100 = 10, cut to the upper limit of 3.
  EXPECT_DOUBLE_EQ(text_scale_from_percent(1000), max_text_scale);
}

}  // namespace
}  // namespace twl

/*
 * Checks the animation arithmetic against worked numbers: the spring curve, rounding to pixels,
 * frame sizes, placement and the end time. Many cases sit at edges where a careless change shows
 * first, such as halves, NaN, odd widths, negative coordinates and the ends of the 32-bit range.
 */
#include "core/island_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace twl {
namespace {

constexpr std::int32_t i32_max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t i32_min = std::numeric_limits<std::int32_t>::min();

TEST(SpringProgress, MatchesTheWorkedValues) {
  struct Case {
    int ms;
    double expected;
    double tolerance;  // half a unit of the last digit given
  };
  // The values pass 1 between 100 and 164 ms and are below it again at 400 ms, so they pin both
  // the decay and the frequency.
  for (auto c : {Case{8, 0.098, 0.0005}, Case{50, 0.60, 0.005}, Case{100, 0.98, 0.005},
                 Case{164, 1.110, 0.0005}, Case{200, 1.090, 0.0005}, Case{300, 1.005, 0.0005},
                 Case{400, 0.992, 0.0005}}) {
    EXPECT_NEAR(spring_progress(c.ms / 1000.0), c.expected, c.tolerance) << c.ms << " ms";
  }
  // Exact equality holds because exp(0) and cos(0) are both 1.
  EXPECT_EQ(spring_progress(0.0), 0.0);
}

TEST(SpringProgress, PeaksAboutElevenPercentOverNear164Ms) {
  double peak = 0, peak_t = 0;
  // Counting whole microseconds avoids accumulated rounding error, and the strict comparison below
  // keeps the earliest peak.
  for (int us = 0; us <= 400000; ++us) {
    double p = spring_progress(us / 1e6);
    if (p > peak) peak = p, peak_t = us / 1e6;
  }
  EXPECT_NEAR(peak, 1.110, 0.0005);
  EXPECT_NEAR(peak_t, 0.164, 0.001);
}

TEST(PhysicalPixels, RoundsHalvesAwayFromZeroIntoTheSigned32BitRange) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    std::int32_t expected;
  };
  // Near the top of the range, 2147483646.5 rounds up onto the maximum and 2147483647.4 rounds
  // down onto it.
  for (auto c :
       {Case{172.5, 173}, Case{-172.5, -173}, Case{0.5, 1}, Case{-0.5, -1}, Case{0.4999999, 0},
        Case{479.9999, 480}, Case{nan, 0}, Case{inf, i32_max}, Case{-inf, i32_min},
        Case{1e12, i32_max}, Case{-1e12, i32_min}, Case{2147483647.4, i32_max},
        Case{-2147483648.4, i32_min}, Case{2147483646.5, i32_max}}) {
    EXPECT_EQ(to_physical_pixels(c.value), c.expected) << c.value;
  }
}

TEST(FrameSizes, FollowTheSpringAndSnapToTheTargetAtTheEnd) {
  // 150 x 34 -> 320 x 115 at scale 1.5: 172.5 rounds up to 173.
  EXPECT_EQ(final_frame_size(320, 115, 1.5), (FrameSize{480, 173}));
  EXPECT_EQ(spring_frame_size(150, 34, 320, 115, 0.0, 1.5), (FrameSize{225, 51}));
  EXPECT_EQ(spring_frame_size(150, 34, 320, 115, 1.0, 1.5), (FrameSize{480, 173}));
  // Overshoot past the target, then below the start when shrinking.
  EXPECT_EQ(spring_frame_size(150, 34, 320, 115, 1.11, 1.0), (FrameSize{339, 124}));
  // The change is -170 by -81, so progress 1.11 gives 320 - 188.7 = 131.3 and 115 - 89.91 = 25.09.
  EXPECT_EQ(spring_frame_size(320, 115, 150, 34, 1.11, 1.0), (FrameSize{131, 25}));
  // NaN spreads through the blend and becomes 0 only in the rounding.
  EXPECT_EQ(spring_frame_size(std::nan(""), 34, 320, 115, 0.5, 1.0).width, 0);
}

TEST(Placement, KeepsTheTopCentreOrThePinnedBottomLeftCorner) {
  // Half of the 225 width truncates to 112, so the centre is 500 + 112 = 612.
  const ResizeAnchor anchor = anchor_from_rect({500, 100, 725, 151});
  EXPECT_EQ(anchor, (ResizeAnchor{612, 100, 500, 151}));
  struct Case {
    bool pinned;
    FrameSize size;
    FrameRect expected;
  };
  for (auto c : {
           Case{false, {480, 173}, {372, 100, 480, 173}},
           // Odd width: 240 pixels left of the centre, 241 right of it.
           Case{false, {481, 173}, {372, 100, 481, 173}},
           Case{false, {-5, 10}, {614, 100, -5, 10}},  // truncation towards zero
           Case{true, {480, 173}, {500, -22, 480, 173}},
       }) {
    EXPECT_EQ(place_frame(anchor, c.pinned, c.size), c.expected) << c.pinned << " " << c.size.width;
  }
}

TEST(Placement, AnchorsNegativeAndExtremeRectanglesWithoutOverflow) {
  // A monitor left of and above the primary one.
  EXPECT_EQ(anchor_from_rect({-301, -60, -75, -9}), (ResizeAnchor{-188, -60, -301, -9}));
  // The width is 4294967295; its truncated half, 2147483647, added to the minimum gives -1. A
  // 32-bit subtraction would overflow.
  EXPECT_EQ(anchor_from_rect({i32_min, 0, i32_max, 1}).centre_x, -1);
  // This placement and the next run below the 32-bit minimum and must stick there instead of
  // wrapping to the far side.
  EXPECT_EQ(place_frame({i32_min, 0, 0, 0}, false, {i32_max, 1}).x, i32_min);
  EXPECT_EQ(place_frame({0, 0, 0, i32_min}, true, {1, i32_max}).y, i32_min);
}

TEST(AnimationEnd, ComesAt400Ms) {
  using namespace std::chrono_literals;
  // One nanosecond short still runs; the limit itself counts as over.
  EXPECT_FALSE(animation_time_is_up(399'999'999ns));
  EXPECT_TRUE(animation_time_is_up(400ms));
  EXPECT_TRUE(animation_time_is_up(1s));
}

}  // namespace
}  // namespace twl

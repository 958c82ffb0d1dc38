/*
 * Checks the address rule and the two window rules with tables of inputs and expected results. The
 * window tests compare the returned value and also check that a reason is written exactly when no
 * value comes back.
 */
#include "core/shell_facilities.h"

#include <gtest/gtest.h>

#include <limits>

namespace twl {
namespace {

TEST(ShellFacilities, UrlSchemesThatMayOpen) {
  struct Case {
    const char* url;
    bool allowed;
  };
  const Case cases[] = {
      {"https://example.invalid/releases", true},
      {"HTTP://example.invalid", true},
      {"mailto:someone@example.invalid", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"twl://localhost/", false},
      {"ftp://example.invalid", false},
      {"http:foo", false},
      {"https:///x", false},
      {"mailto:", false},
      {"", false},
      {"/usr/bin/xterm", false},
  };
  for (const auto& c : cases) EXPECT_EQ(url_may_open(c.url), c.allowed) << c.url;
}

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(ShellFacilities, WindowSizeIsRefusedWhenEmptyOrNotFiniteAndCutToTheScreen) {
  struct Case {
    double width, height;
    int scale;
    std::optional<LogicalSize> expected;
  };
  // Being logical, this screen is 2560 by 1600 physical pixels at scale 2.
  const LogicalSize screen{1280, 800};  // logical
  // At scale 2, 301 by 41 gives 150.5 by 20.5, hence 151 by 21, and 20000 gives 10000, which is
  // cut to the screen. A width of 1 at scale 2 is half a logical pixel and ends at 1, the smallest
  // size.
  const Case cases[] = {
      {300, 40, 1, LogicalSize{300, 40}},
      {300, 40, 2, LogicalSize{150, 20}},
      {301, 41, 2, LogicalSize{151, 21}},  // halves round away from zero
      {1, 1, 2, LogicalSize{1, 1}},
      {1280, 800, 1, LogicalSize{1280, 800}},
      {70000, 40, 1, LogicalSize{1280, 40}},  // would wrap round in X
      {65536, 65536, 1, LogicalSize{1280, 800}},
      {20000, 20000, 1, LogicalSize{1280, 800}},
      {20000, 20000, 2, LogicalSize{1280, 800}},
      {1e308, 1e308, 1, LogicalSize{1280, 800}},
      {0, 40, 1, std::nullopt},
      {300, 0.5, 1, std::nullopt},
      {-300, 40, 1, std::nullopt},
      {nan, 40, 1, std::nullopt},
      {300, inf, 1, std::nullopt},
      {-inf, 40, 1, std::nullopt},
  };
  for (const auto& c : cases) {
    // Fresh for each row, so text left by an earlier refusal cannot decide the check below.
    std::string rejection;
    auto size = window_size_rule(c.width, c.height, c.scale, screen, rejection);
    EXPECT_EQ(size, c.expected) << c.width << " x " << c.height << " at " << c.scale;
    EXPECT_EQ(rejection.empty(), size.has_value()) << rejection;
  }
}

TEST(ShellFacilities, WindowPositionIsRefusedWhenNotFiniteAndClampedToTheWindowSystem) {
  struct Case {
    double x, y;
    int scale;
    std::optional<LogicalPoint> expected;
  };
  // Limits are rounded toward zero after scaling. At scale 2, 32767 gives 16383.5 and so 16383,
  // while -32768 divides evenly into -16384. At scale 3 they give 10922.33 and -10922.67, so both
  // sides end at 10922.
  const Case cases[] = {
      {100, 200, 1, LogicalPoint{100, 200}},
      {100, 200, 2, LogicalPoint{50, 100}},
      {-1920, -10, 1, LogicalPoint{-1920, -10}},  // a monitor left of and above the primary
      {32767, -32768, 1, LogicalPoint{32767, -32768}},
      {70000, -70000, 1, LogicalPoint{32767, -32768}},
      {70000, -70000, 2, LogicalPoint{16383, -16384}},  // physical stays within 16 bits
      {1e308, -1e308, 3, LogicalPoint{10922, -10922}},
      {nan, 0, 1, std::nullopt},
      {0, inf, 1, std::nullopt},
  };
  for (const auto& c : cases) {
    std::string rejection;
    auto point = window_position_rule(c.x, c.y, c.scale, rejection);
    EXPECT_EQ(point, c.expected) << c.x << ", " << c.y << " at " << c.scale;
    EXPECT_EQ(rejection.empty(), point.has_value()) << rejection;
  }
}

}  // namespace
}  // namespace twl

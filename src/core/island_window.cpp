/*
 * Turns elapsed time into the rectangles of a resize animation, keeping no state between calls. A
 * time becomes spring progress, progress blends the logical start and target sizes into physical
 * pixels, and placement hangs that size on an anchor taken from a screen rectangle. Results
 * outside the signed 32-bit range are clamped to it.
 */
#include "core/island_window.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace twl {
namespace {

constexpr double damping_rate = 12.0;
constexpr double oscillation_hz = 2.4;

std::int32_t saturate(std::int64_t value) {
  constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value < low ? low : value > high ? high : value);
}

}  // namespace

// The cosine first turns negative after a quarter period, 1 / (4 * 2.4) or about 104 ms; from
// there progress exceeds 1 and frames overshoot.
double spring_progress(double t) {
  return 1.0 - std::exp(-damping_rate * t) * std::cos(t * oscillation_hz * 2.0 * std::numbers::pi);
}

std::int32_t to_physical_pixels(double value) {
  if (std::isnan(value)) return 0;
  double rounded = std::round(value);
  // Clamped before the cast, since converting an out-of-range double to an integer is undefined
  // behaviour. NaN would slip past both comparisons, hence its earlier test.
  if (rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
    return std::numeric_limits<std::int32_t>::max();
  }
  if (rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
    return std::numeric_limits<std::int32_t>::min();
  }
  return static_cast<std::int32_t>(rounded);
}

FrameSize spring_frame_size(double start_width, double start_height, double target_width,
                            double target_height, double progress, double scale) {
  return {to_physical_pixels((start_width + (target_width - start_width) * progress) * scale),
          to_physical_pixels((start_height + (target_height - start_height) * progress) * scale)};
}

// Spring progress is about 0.992 at 400 ms, which would leave a growth from 150 to 320 at 319
// pixels.
FrameSize final_frame_size(double target_width, double target_height, double scale) {
  return {to_physical_pixels(target_width * scale), to_physical_pixels(target_height * scale)};
}

// 64-bit arithmetic then saturation: extreme rectangles cannot overflow into a far-away place.
ResizeAnchor anchor_from_rect(const ScreenRect& outer) {
  std::int64_t left = outer.left, right = outer.right;
  return {saturate(left + (right - left) / 2), outer.top, outer.left, outer.bottom};
}

FrameRect place_frame(const ResizeAnchor& anchor, bool pinned, FrameSize size) {
  if (pinned) {
    return {anchor.left, saturate(std::int64_t{anchor.bottom} - size.height), size.width,
            size.height};
  }
  return {saturate(std::int64_t{anchor.centre_x} - size.width / 2), anchor.top, size.width,
          size.height};
}

bool animation_time_is_up(std::chrono::nanoseconds elapsed) {
  return elapsed >= island_animation_duration;
}

}  // namespace twl

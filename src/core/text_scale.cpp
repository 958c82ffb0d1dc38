/*
 * Turns desktop text settings into a bounded factor and grows a window by it, each side cut to its
 * own room.
 */
#include "core/text_scale.h"

#include <algorithm>
#include <cmath>

namespace twl {
namespace {

double usable(double factor) {
  // Checked before clamping, which would pass NaN through and turn 0 into 0.5 instead of 1.
  if (!std::isfinite(factor) || factor <= 0) return 1.0;
  return std::clamp(factor, min_text_scale, max_text_scale);
}

int scaled_side(int side, double factor, int room) {
  // Halves round away from zero: 550 x 1.25 = 687.5 gives 688.
  int grown = static_cast<int>(std::lround(side * factor));
  return room > 0 ? std::min(grown, room) : grown;
}

}  // namespace

double text_scale_from_dpi(double dpi) {
  return usable(dpi / 96.0);
}

double text_scale_from_percent(double percent) {
  return usable(percent / 100.0);
}

LogicalSize text_scaled_size(LogicalSize base, double factor, LogicalSize room) {
  double f = usable(factor);
  return {scaled_side(base.width, f, room.width), scaled_side(base.height, f, room.height)};
}

}  // namespace twl

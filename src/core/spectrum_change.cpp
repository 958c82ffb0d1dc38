/*
 * Turns spectrum levels into whole drawing steps and back, and polls until those steps change.
 * Comparing steps rather than raw levels keeps movements too small to draw from ending the wait.
 */
#include "core/spectrum_change.h"

#include <cmath>

namespace twl {

DrawnBars drawn_bars(const SpectrumLevels::Bars& levels) {
  DrawnBars bars{};
  // A level of 0.5 becomes 20 of 40 steps; a level that is not finite becomes -1, as std::lround
  // has no usable result for it.
  for (std::size_t i = 0; i < bars.size(); ++i)
    bars[i] = std::isfinite(levels[i])
                  ? static_cast<int>(std::lround(static_cast<double>(levels[i]) * spectrum_steps))
                  : -1;
  return bars;
}

DrawnBars drawn_bars(const Json& bars) {
  DrawnBars drawn;
  // Filled first, so missing or unusable items stay at -1.
  drawn.fill(-1);
  if (!bars.is_array()) return drawn;
  for (std::size_t i = 0; i < drawn.size() && i < bars.size(); ++i) {
    if (!bars[i].is_number()) continue;
    double level = bars[i].get<double>();
    if (std::isfinite(level) && level >= 0 && level <= 1)
      drawn[i] = static_cast<int>(std::lround(level * spectrum_steps));
  }
  return drawn;
}

Json drawn_levels(const DrawnBars& bars) {
  Json levels = Json::array();
  // 20 steps go back to 0.5, and -1 becomes null.
  for (int steps : bars)
    levels.push_back(steps < 0 ? Json(nullptr) : Json(static_cast<double>(steps) / spectrum_steps));
  return levels;
}

DrawnBars wait_for_spectrum_change(const std::function<SpectrumLevels::Bars()>& levels,
                                   const DrawnBars& after, std::chrono::milliseconds period,
                                   std::chrono::milliseconds limit,
                                   const std::function<void(std::chrono::milliseconds)>& sleep) {
  // Read before the loop, so bars that already differ are answered without sleeping.
  DrawnBars now = drawn_bars(levels());
  for (auto waited = std::chrono::milliseconds(0); now == after && waited < limit;
       waited += period) {
    sleep(period);
    now = drawn_bars(levels());
  }
  return now;
}

}  // namespace twl

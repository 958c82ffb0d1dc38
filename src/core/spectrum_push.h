#pragma once
// When the host sends the island the spectrum bars: only a move the page can draw, and no more
// often than the page could draw it, so bars that stand still cost no message.
#include <chrono>
#include <optional>

#include "core/spectrum_levels.h"

namespace twl {

inline constexpr std::chrono::milliseconds spectrum_push_period{50};
// The page draws levels in steps of 1/40 (under a pixel of its tallest bar).
inline constexpr float spectrum_drawn_step = 1.0f / 40;

class SpectrumPushRule {
 public:
  using Clock = std::chrono::steady_clock;

  // True when `levels` are to be sent at `now`: the first levels after a reset, or a bar that
  // moved by at least one drawn step since the levels last sent, or every bar back at rest, a
  // period or more after them.
  // Levels that are sent become the ones the page has.
  bool take(const SpectrumLevels::Bars& levels, Clock::time_point now);
  // The page stopped showing the bars: the next levels are sent whatever they are.
  void reset() { sent_.reset(); }

 private:
  std::optional<SpectrumLevels::Bars> sent_;
  Clock::time_point sent_at_{};
};

}  // namespace twl

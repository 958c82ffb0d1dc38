#include "core/spectrum_push.h"

#include <cmath>
#include <cstddef>

namespace twl {

bool SpectrumPushRule::take(const SpectrumLevels::Bars& levels, Clock::time_point now) {
  if (sent_) {
    if (now - sent_at_ < spectrum_push_period) return false;
    bool moved = false;
    bool at_rest = true;
    for (std::size_t b = 0; b < levels.size(); ++b) {
      if (std::fabs(levels[b] - (*sent_)[b]) >= spectrum_drawn_step) moved = true;
      if (levels[b] != SpectrumLevels::rest_level) at_rest = false;
    }
    // Bars that come to rest get there on the page too, whatever the last step left.
    if (!moved && !(at_rest && levels != *sent_)) return false;
  }
  sent_ = levels;
  sent_at_ = now;
  return true;
}

}  // namespace twl

#pragma once
// The five spectrum bars, written by the capture thread and read by `get_audio_spectrum`.
#include <array>
#include <cmath>
#include <cstddef>
#include <mutex>

namespace twl {

class SpectrumLevels {
 public:
  static constexpr float rest_level = 0.35f;
  using Bars = std::array<float, 5>;

  Bars get() const {
    std::lock_guard lock(mutex_);
    return bars_;
  }
  void set(const Bars& bars) {
    std::lock_guard lock(mutex_);
    bars_ = bars;
  }
  // One smoothing step towards `targets`: each bar keeps 60 % of its value and takes 40 % of its
  // target. Targets within 0.35 to 0.95 keep every bar within that range. A bar this close to its
  // target lands on it: in float arithmetic the steps alone stall a hair away (0.35000002 for
  // 0.35), and bars at rest are told apart by being exactly at rest.
  static constexpr float landing_distance = 1e-4f;
  void approach(const Bars& targets) {
    std::lock_guard lock(mutex_);
    for (std::size_t b = 0; b < bars_.size(); ++b) {
      float next = bars_[b] * 0.6f + targets[b] * 0.4f;
      bars_[b] = std::fabs(next - targets[b]) < landing_distance ? targets[b] : next;
    }
  }

 private:
  mutable std::mutex mutex_;
  Bars bars_{rest_level, rest_level, rest_level, rest_level, rest_level};
};

}  // namespace twl

#pragma once
// The five spectrum bars, written by the capture thread and read by `get_audio_spectrum`.
#include <array>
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
  // target. Targets within 0.35 to 0.95 keep every bar within that range.
  void approach(const Bars& targets) {
    std::lock_guard lock(mutex_);
    for (std::size_t b = 0; b < bars_.size(); ++b) bars_[b] = bars_[b] * 0.6f + targets[b] * 0.4f;
  }

 private:
  mutable std::mutex mutex_;
  Bars bars_{rest_level, rest_level, rest_level, rest_level, rest_level};
};

}  // namespace twl

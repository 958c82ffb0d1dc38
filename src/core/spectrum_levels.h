#pragma once
// The five spectrum bars, written by the capture thread and read by `get_audio_spectrum`.
#include <array>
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

 private:
  mutable std::mutex mutex_;
  Bars bars_{rest_level, rest_level, rest_level, rest_level, rest_level};
};

}  // namespace twl

#pragma once
// What the computer plays, captured as it is played, buffer by buffer.
#include <cstddef>
#include <functional>
#include <memory>
#include <span>

namespace twl {

class LoopbackCapture {
 public:
  // One buffer of interleaved float samples and the stream's channel count.
  using Delivery = std::function<void(std::span<const float> samples, std::size_t channels)>;

  virtual ~LoopbackCapture() = default;
  // Captures until stop(), handing every buffer to `deliver` on the calling thread. Capture
  // errors go to standard error as "Audio capture error: " and the error's text.
  virtual void run(const Delivery& deliver) = 0;
  // From any thread: run() returns soon after.
  virtual void stop() = 0;
};

}  // namespace twl

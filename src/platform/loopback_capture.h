#pragma once
// What the computer plays, captured as it is played, buffer by buffer.
#include <cstddef>
#include <functional>
#include <memory>
#include <span>

#include "core/result.h"

namespace twl {

class LoopbackCapture {
 public:
  // One buffer of interleaved float samples and the stream's channel count.
  using Delivery = std::function<void(std::span<const float> samples, std::size_t channels)>;
  // A capture error (a lost server, a broken stream), as it happens, on the calling thread.
  using ErrorReport = std::function<void(const Error& error)>;

  virtual ~LoopbackCapture() = default;
  // Captures until stop(), handing every buffer to `deliver` and every capture error to `report`
  // on the calling thread. Fails, without a report, when capture cannot be set up at all (no
  // device, no usable format) and so ends at once.
  virtual Result<void> run(const Delivery& deliver, const ErrorReport& report) = 0;
  // From any thread: run() returns soon after.
  virtual void stop() = 0;
};

}  // namespace twl

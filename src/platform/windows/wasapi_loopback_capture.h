#pragma once
// Loopback capture of the default render endpoint (console role) through WASAPI: a shared-mode,
// event-driven audio client with the loopback flag, in the endpoint's mix format and default
// buffer size. Built once: when the endpoint, its format or the stream cannot be had, run()
// returns at once without a message and nothing is captured for the life of the object.
#include <cstdint>
#include <string>

#include "platform/loopback_capture.h"

typedef struct tWAVEFORMATEX WAVEFORMATEX;

namespace twl {

enum class CaptureSampleFormat { Float32, Signed16, Unsupported };

// 32-bit float and signed 16-bit samples, plain or in the extensible form; anything else is
// not captured.
CaptureSampleFormat capture_sample_format(const WAVEFORMATEX& format);

class WasapiLoopbackCapture final : public LoopbackCapture {
 public:
  WasapiLoopbackCapture();
  ~WasapiLoopbackCapture() override;
  WasapiLoopbackCapture(const WasapiLoopbackCapture&) = delete;
  WasapiLoopbackCapture& operator=(const WasapiLoopbackCapture&) = delete;

  void run(const Delivery& deliver) override;
  void stop() override;

  // Which step failed to build the stream, with its result code, after run() returned;
  // empty when capture ran until stop().
  const std::string& build_failure() const { return build_failure_; }

 private:
  void* stop_event_;  // HANDLE
  std::string build_failure_;
};

}  // namespace twl

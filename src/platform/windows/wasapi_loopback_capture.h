#pragma once
// Loopback capture of the default render endpoint (console role) through WASAPI: a shared-mode,
// event-driven audio client with the loopback flag, in the endpoint's mix format and default
// buffer size. Built once: when the endpoint, its format or the stream cannot be had, run()
// fails at once (which step, with its result code) without a report, and nothing is captured
// for the life of the object.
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

  Result<void> run(const Delivery& deliver, const ErrorReport& report) override;
  void stop() override;

 private:
  void* stop_event_;  // HANDLE
};

}  // namespace twl

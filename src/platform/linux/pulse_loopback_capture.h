#pragma once
// Loopback capture from the sound server (PulseAudio, or PipeWire's PulseAudio server): the
// monitor source of the default sink, as float32 at that sink's rate and channel count, in
// buffers of one period (10 ms). Server
// change events are followed, so a new default sink gets a new stream in its own format.
//
// With no server to reach, nothing is captured and run() tries again every `retry` until
// stop(): a failed connection costs one refused socket connect, and the wait in between sleeps.
// A stream the server fails also starts over after `retry`, on a new connection.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include "platform/loopback_capture.h"

struct pa_mainloop;

namespace twl {

class PulseLoopbackCapture final : public LoopbackCapture {
 public:
  // `server` empty: the server the environment names, as every client finds it. Buffers are
  // delivered one `period` of audio at a time, 10 ms as an audio device's shared mode works
  // with. The server hands them over a `fragment` at a time: each hand-over costs a wake-up and
  // a few system calls, about 80 us, so 10 ms fragments alone took 0.8 % of a core while
  // nothing played; 50 ms (the page reads the bars every 50 ms) take a fifth of that.
  explicit PulseLoopbackCapture(std::string server = {},
                                std::chrono::milliseconds retry = std::chrono::seconds(5),
                                std::chrono::milliseconds period = std::chrono::milliseconds(10),
                                std::chrono::milliseconds fragment = std::chrono::milliseconds(50));

  Result<void> run(const Delivery& deliver, const ErrorReport& report) override;
  void stop() override;

 private:
  // One connection: returns when it breaks, its stream fails or stop() is called.
  void capture_once(const Delivery& deliver, const ErrorReport& report);

  std::string server_;
  std::chrono::milliseconds retry_;
  std::chrono::milliseconds period_;
  std::chrono::milliseconds fragment_;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;  // guards loop_ and the retry wait
  std::condition_variable wake_;
  pa_mainloop* loop_ = nullptr;
};

}  // namespace twl

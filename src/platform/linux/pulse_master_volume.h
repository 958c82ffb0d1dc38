#pragma once
// The default sink's volume from the sound server (PulseAudio, or PipeWire's PulseAudio
// server). The connection is kept between readings and made again after it breaks; each
// reading asks the server for its current default sink, so it follows every switch.
#include <chrono>
#include <string>

#include "platform/master_volume.h"

struct pa_context;
struct pa_mainloop;

namespace twl {

class PulseMasterVolume final : public MasterVolume {
 public:
  // `server` empty: the server the environment names, as every client finds it. One reading
  // waits at most `deadline` for the server.
  explicit PulseMasterVolume(std::string server = {},
                             std::chrono::milliseconds deadline = std::chrono::seconds(1));
  ~PulseMasterVolume() override;
  PulseMasterVolume(const PulseMasterVolume&) = delete;
  PulseMasterVolume& operator=(const PulseMasterVolume&) = delete;

  // Not thread-safe: one reader thread.
  std::optional<float> read() override;

  struct Query {
    bool done = false;
    bool failed = false;
    std::optional<float> volume;
  };

 private:
  bool connect(std::chrono::steady_clock::time_point deadline);
  // Runs the loop until `finished` says so, the connection breaks or the deadline passes.
  template <class F>
  bool run_until(F finished, std::chrono::steady_clock::time_point deadline);
  void drop_connection();

  std::string server_;
  std::chrono::milliseconds deadline_;
  pa_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  Query query_;
};

}  // namespace twl

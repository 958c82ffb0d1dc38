#pragma once
// The default sink's volume from the sound server (PulseAudio, or PipeWire's PulseAudio
// server). Each reading connects afresh, so it always follows the current default sink.
#include <chrono>
#include <string>

#include "platform/master_volume.h"

namespace twl {

class PulseMasterVolume final : public MasterVolume {
 public:
  // `server` empty: the server the environment names, as every client finds it.
  explicit PulseMasterVolume(std::string server = {},
                             std::chrono::milliseconds deadline = std::chrono::seconds(1))
      : server_(std::move(server)), deadline_(deadline) {}
  std::optional<float> read() override;

 private:
  std::string server_;
  std::chrono::milliseconds deadline_;
};

}  // namespace twl

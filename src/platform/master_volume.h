#pragma once
// The master volume of the current default playback device.
#include <optional>

namespace twl {

class MasterVolume {
 public:
  virtual ~MasterVolume() = default;
  // The volume scalar (1.0 is full volume), or nothing when it cannot be read. Mute is not
  // part of it.
  virtual std::optional<float> read() = 0;
};

}  // namespace twl

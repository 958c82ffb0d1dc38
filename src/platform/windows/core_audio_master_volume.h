#pragma once
// The master volume of the default playback device through Core Audio: the device enumerator,
// the default render endpoint for the console role and its IAudioEndpointVolume are made afresh
// for every reading, so a reading always follows the current default device.
#include "platform/master_volume.h"

namespace twl {

class CoreAudioMasterVolume final : public MasterVolume {
 public:
  std::optional<float> read() override;
};

}  // namespace twl

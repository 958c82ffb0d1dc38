#pragma once
// Mains or battery and the battery level from GetSystemPowerStatus.
#include "platform/power_source.h"

namespace twl {

class WindowsPowerSource final : public PowerSource {
 public:
  std::optional<PowerReading> read() override;
};

}  // namespace twl

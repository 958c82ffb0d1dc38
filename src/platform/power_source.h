#pragma once
// Mains or battery, and the battery level.
#include <optional>

#include "core/power_volume.h"

namespace twl {

class PowerSource {
 public:
  virtual ~PowerSource() = default;
  // Nothing when the power status cannot be read.
  virtual std::optional<PowerReading> read() = 0;
};

}  // namespace twl

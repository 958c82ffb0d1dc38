#pragma once
// The system's processor time and physical memory counters.
#include <optional>

#include "core/hardware.h"

namespace twl {

class SystemCounters {
 public:
  virtual ~SystemCounters() = default;
  virtual std::optional<CpuTimes> read_cpu() = 0;
  virtual std::optional<MemoryFigures> read_memory() = 0;
};

}  // namespace twl

#pragma once
// Processor and memory figures.
#include <cstdint>

namespace twl {

struct HardwareStats {
  float cpu_usage = 0;
  std::uint64_t memory_used = 0;
  std::uint64_t memory_total = 0;
};

class SystemInfo {
 public:
  HardwareStats stats() const { return {}; }
};

}  // namespace twl

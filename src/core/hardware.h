#pragma once
// Processor and memory figures: the arithmetic on raw counters, whatever system gave them.
#include <cstdint>
#include <optional>

namespace twl {

// Cumulative processor time since boot, in any one unit: the idle part and the whole.
struct CpuTimes {
  std::uint64_t idle = 0;
  std::uint64_t total = 0;
};

struct MemoryFigures {
  std::uint64_t total = 0;      // bytes
  std::uint64_t available = 0;  // bytes
};

struct HardwareStats {
  float cpu_usage = 0;
  std::uint64_t memory_used = 0;
  std::uint64_t memory_total = 0;
};

class SystemInfo {
 public:
  // One processor sample. The usage covers the time since the previous sample (since the
  // counters started, for the first one); a failed read counts as no idle time at all.
  void refresh_cpu(std::optional<CpuTimes> sample);
  // A failed read stores zeros for both figures.
  void refresh_memory(std::optional<MemoryFigures> figures);

  HardwareStats stats() const;

 private:
  CpuTimes previous_;  // zeros: the counters' own start
  float cpu_usage_ = 0;
  MemoryFigures memory_;
};

}  // namespace twl

#pragma once
// Processor load from the performance counter "\Processor(_Total)\% Idle Time" and physical
// memory from GlobalMemoryStatusEx.
#include <cstdint>

#include "platform/system_counters.h"

namespace twl {

class WindowsSystemCounters final : public SystemCounters {
 public:
  WindowsSystemCounters() = default;
  ~WindowsSystemCounters() override;
  WindowsSystemCounters(const WindowsSystemCounters&) = delete;
  WindowsSystemCounters& operator=(const WindowsSystemCounters&) = delete;

  // Not thread-safe: the caller holds the system-information lock.
  std::optional<CpuTimes> read_cpu() override;
  std::optional<MemoryFigures> read_memory() override;

  // Which source the processor figures come from; Unopened before the first read_cpu().
  enum class CpuSource { Unopened, IdleTimeCounter, SystemTimes };
  CpuSource cpu_source() const { return source_; }

 private:
  std::optional<CpuTimes> read_idle_counter();

  CpuSource source_ = CpuSource::Unopened;
  void* query_ = nullptr;    // PDH_HQUERY
  void* counter_ = nullptr;  // PDH_HCOUNTER
  CpuTimes accumulated_;     // the counter's readings as running times (see the .cpp)
};

// One idle percentage (0 to 100) over one interval, added to running times in units of
// 1/10000 of a percent, so that the core's difference of two samples gives that percentage back.
CpuTimes accumulate_idle_percent(CpuTimes running, double idle_percent);

}  // namespace twl

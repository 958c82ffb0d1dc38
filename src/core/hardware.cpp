#include "core/hardware.h"

namespace twl {

void SystemInfo::refresh_cpu(std::optional<CpuTimes> sample) {
  if (!sample) {
    cpu_usage_ = 100.0f;
    return;
  }
  // Counters that stand still (two samples within one clock tick) or go backwards give no
  // interval: keep the last figure and the baseline rather than invent a load.
  if (sample->total <= previous_.total || sample->idle < previous_.idle) return;
  double elapsed = static_cast<double>(sample->total - previous_.total);
  double idle = 100.0 * static_cast<double>(sample->idle - previous_.idle) / elapsed;
  if (idle > 100.0) idle = 100.0;
  cpu_usage_ = 100.0f - static_cast<float>(idle);
  previous_ = *sample;
}

void SystemInfo::refresh_memory(std::optional<MemoryFigures> figures) {
  memory_ = figures.value_or(MemoryFigures{});
}

HardwareStats SystemInfo::stats() const {
  // Available above total would be a torn read; never let it wrap into a huge figure.
  std::uint64_t used = memory_.total > memory_.available ? memory_.total - memory_.available : 0;
  return {cpu_usage_, used, memory_.total};
}

}  // namespace twl

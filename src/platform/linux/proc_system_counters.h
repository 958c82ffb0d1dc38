#pragma once
// Processor time from /proc/stat and physical memory from /proc/meminfo.
#include <string>
#include <string_view>

#include "platform/system_counters.h"

namespace twl {

class ProcSystemCounters final : public SystemCounters {
 public:
  explicit ProcSystemCounters(std::string proc_root = "/proc") : proc_root_(std::move(proc_root)) {}
  std::optional<CpuTimes> read_cpu() override;
  std::optional<MemoryFigures> read_memory() override;

 private:
  std::string proc_root_;
};

// The aggregate "cpu" line: idle is idle + iowait, the whole is the first eight fields (guest
// time is already part of user time).
std::optional<CpuTimes> parse_proc_stat(std::string_view text);
// MemTotal and MemAvailable, from kB to bytes; nothing when either is missing.
std::optional<MemoryFigures> parse_meminfo(std::string_view text);

}  // namespace twl

#include "platform/windows/windows_system_counters.h"

#include <windows.h>
//
#include <pdh.h>
#include <pdhmsg.h>

#include <algorithm>
#include <cmath>

namespace twl {
namespace {

std::uint64_t filetime_ticks(const FILETIME& t) {
  return (std::uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime;
}

}  // namespace

CpuTimes accumulate_idle_percent(CpuTimes running, double idle_percent) {
  constexpr std::uint64_t interval = 1'000'000;  // 100 % in these units
  double idle = std::isfinite(idle_percent) ? std::clamp(idle_percent, 0.0, 100.0) : 0.0;
  running.total += interval;
  running.idle += static_cast<std::uint64_t>(std::llround(idle * (interval / 100)));
  return running;
}

WindowsSystemCounters::~WindowsSystemCounters() {
  if (query_) PdhCloseQuery(static_cast<PDH_HQUERY>(query_));
}

std::optional<CpuTimes> WindowsSystemCounters::read_cpu() {
  if (source_ == CpuSource::Unopened) {
    PDH_HQUERY query = nullptr;
    PDH_HCOUNTER counter = nullptr;
    if (PdhOpenQueryA(nullptr, 0, &query) == ERROR_SUCCESS) {
      // The English path, whatever the display language.
      if (PdhAddEnglishCounterW(query, L"\\Processor(_Total)\\% Idle Time", 0, &counter) ==
          ERROR_SUCCESS) {
        query_ = query;
        counter_ = counter;
        source_ = CpuSource::IdleTimeCounter;
      } else {
        PdhCloseQuery(query);
      }
    }
    // Where that counter cannot be opened (Wine has no processor counters), the processor's
    // idle and busy times from GetSystemTimes give the same load over the same interval.
    if (source_ == CpuSource::Unopened) source_ = CpuSource::SystemTimes;
  }
  if (source_ == CpuSource::IdleTimeCounter) return read_idle_counter();

  FILETIME idle, kernel, user;
  if (!GetSystemTimes(&idle, &kernel, &user)) return std::nullopt;
  // Kernel time includes the idle time.
  return CpuTimes{filetime_ticks(idle), filetime_ticks(kernel) + filetime_ticks(user)};
}

std::optional<CpuTimes> WindowsSystemCounters::read_idle_counter() {
  // The counter is a rate: each reading covers the time since the previous collection, and the
  // very first one (no earlier collection) fails.
  if (PdhCollectQueryData(static_cast<PDH_HQUERY>(query_)) != ERROR_SUCCESS) return std::nullopt;
  PDH_FMT_COUNTERVALUE value{};
  if (PdhGetFormattedCounterValue(static_cast<PDH_HCOUNTER>(counter_), PDH_FMT_DOUBLE, nullptr,
                                  &value) != ERROR_SUCCESS ||
      (value.CStatus != PDH_CSTATUS_VALID_DATA && value.CStatus != PDH_CSTATUS_NEW_DATA)) {
    return std::nullopt;
  }
  accumulated_ = accumulate_idle_percent(accumulated_, value.doubleValue);
  return accumulated_;
}

std::optional<MemoryFigures> WindowsSystemCounters::read_memory() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  static_assert(sizeof(MEMORYSTATUSEX) == 64);
  if (!GlobalMemoryStatusEx(&status)) return std::nullopt;
  return MemoryFigures{status.ullTotalPhys, status.ullAvailPhys};
}

}  // namespace twl

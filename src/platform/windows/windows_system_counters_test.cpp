#include "platform/windows/windows_system_counters.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <thread>

namespace twl {
namespace {

TEST(WindowsSystemCounters, IdlePercentagesComeBackThroughTheCore) {
  SystemInfo info;
  CpuTimes running;
  for (double idle : {25.0, 100.0, 0.0, 99.5}) {
    running = accumulate_idle_percent(running, idle);
    info.refresh_cpu(running);
    EXPECT_FLOAT_EQ(info.stats().cpu_usage, static_cast<float>(100.0 - idle)) << idle;
  }
}

TEST(WindowsSystemCounters, ProcessorLoadIsAPercentage) {
  WindowsSystemCounters counters;
  SystemInfo info;
  info.refresh_cpu(counters.read_cpu());
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  auto sample = counters.read_cpu();
  if (counters.cpu_source() == WindowsSystemCounters::CpuSource::SystemTimes) {
    std::printf("[ NOTE     ] processor idle-time counter not available: GetSystemTimes used\n");
  }
  ASSERT_TRUE(sample.has_value());
  info.refresh_cpu(sample);
  float usage = info.stats().cpu_usage;
  EXPECT_GE(usage, 0.0f);
  EXPECT_LE(usage, 100.0f);
}

TEST(WindowsSystemCounters, MemoryAgreesWithGlobalMemoryStatusEx) {
  WindowsSystemCounters counters;
  auto memory = counters.read_memory();
  ASSERT_TRUE(memory.has_value());
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  ASSERT_TRUE(GlobalMemoryStatusEx(&status));
  EXPECT_EQ(memory->total, status.ullTotalPhys);
  EXPECT_GT(memory->total, 64ull << 20);
  EXPECT_GT(memory->available, 0u);
  EXPECT_LE(memory->available, memory->total);
}

}  // namespace
}  // namespace twl

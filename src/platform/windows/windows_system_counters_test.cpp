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

// The core clamps what it is given, so the raw times are checked: between two reads the whole
// moves on and the idle part moves no further than the whole.
TEST(WindowsSystemCounters, ProcessorTimesMoveOnWithIdleWithinTheWhole) {
  WindowsSystemCounters counters;
  counters.read_cpu();  // the idle counter's first collection gives no figure
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  auto first = counters.read_cpu();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  auto second = counters.read_cpu();
  if (counters.cpu_source() == WindowsSystemCounters::CpuSource::SystemTimes) {
    std::printf("[ NOTE     ] processor idle-time counter not available: GetSystemTimes used\n");
  }
  ASSERT_TRUE(first.has_value());
  ASSERT_TRUE(second.has_value());
  EXPECT_GT(second->total, first->total);
  EXPECT_GE(second->idle, first->idle);
  EXPECT_LE(second->idle - first->idle, second->total - first->total);
  EXPECT_LE(second->idle, second->total);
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

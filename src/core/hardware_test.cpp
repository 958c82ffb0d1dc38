#include "core/hardware.h"

#include <gtest/gtest.h>

namespace twl {
namespace {

TEST(SystemInfo, UsageIsTheLoadSinceThePreviousSample) {
  SystemInfo info;
  EXPECT_EQ(info.stats().cpu_usage, 0.0f);
  info.refresh_cpu(CpuTimes{1000, 4000});
  EXPECT_FLOAT_EQ(info.stats().cpu_usage, 75.0f);  // the load since the counters started

  info.refresh_cpu(CpuTimes{1075, 4100});  // 75 of 100 ticks idle
  EXPECT_FLOAT_EQ(info.stats().cpu_usage, 25.0f);

  // Two samples within one tick: nothing to average, the figure and the baseline stay.
  info.refresh_cpu(CpuTimes{1075, 4100});
  EXPECT_FLOAT_EQ(info.stats().cpu_usage, 25.0f);
  info.refresh_cpu(CpuTimes{1085, 4110});  // all idle since the last real interval's end
  EXPECT_FLOAT_EQ(info.stats().cpu_usage, 0.0f);

  info.refresh_cpu(CpuTimes{1085, 4120});
  EXPECT_FLOAT_EQ(info.stats().cpu_usage, 100.0f);

  // A failed read counts as no idle time.
  info.refresh_cpu(std::nullopt);
  EXPECT_FLOAT_EQ(info.stats().cpu_usage, 100.0f);
  info.refresh_cpu(CpuTimes{1090, 4130});
  EXPECT_FLOAT_EQ(info.stats().cpu_usage, 50.0f);
}

TEST(SystemInfo, MemoryInUseAndAFailedRead) {
  SystemInfo info;
  info.refresh_memory(MemoryFigures{8ull << 30, 3ull << 30});
  EXPECT_EQ(info.stats().memory_used, 5ull << 30);
  EXPECT_EQ(info.stats().memory_total, 8ull << 30);

  info.refresh_memory(std::nullopt);
  EXPECT_EQ(info.stats().memory_used, 0u);
  EXPECT_EQ(info.stats().memory_total, 0u);

  info.refresh_memory(MemoryFigures{100, 200});  // never wraps to a huge figure
  EXPECT_EQ(info.stats().memory_used, 0u);
}

}  // namespace
}  // namespace twl

/*
 * Checks the parsers on literal text, then the reader on files in a fixture folder and on the
 * machine's own /proc, so the last test needs a Linux host with that mounted.
 */
#include "platform/linux/proc_system_counters.h"

#include <gtest/gtest.h>

#include "support/fixture_tree.h"

namespace twl {
namespace {

TEST(ProcStat, IdleIsIdlePlusIowaitOverTheFirstEightFields) {
  // Idle is 800 + 20 = 820. The first eight fields add up to 990; counting the ninth, 40, would
  // give 1030.
  auto times = parse_proc_stat(
      "cpu  100 5 50 800 20 3 2 10 40 0\ncpu0 50 2 25 400 10 1 1 5 20 0\nintr 12345\n");
  ASSERT_TRUE(times);
  EXPECT_EQ(times->idle, 820u);
  EXPECT_EQ(times->total, 990u);

  // Refused in turn: a single core's line, a line that runs out after three numbers, and empty
  // text.
  EXPECT_FALSE(parse_proc_stat("cpu0 1 2 3 4 5 6 7 8\n"));
  EXPECT_FALSE(parse_proc_stat("cpu  1 2 3\n"));
  EXPECT_FALSE(parse_proc_stat(""));
}

TEST(ProcMeminfo, TotalAndAvailableInBytes) {
  auto memory = parse_meminfo(
      "MemTotal:       16318412 kB\nMemFree:          512000 kB\n"
      "MemAvailable:    8000000 kB\nBuffers:          100 kB\n");
  ASSERT_TRUE(memory);
  EXPECT_EQ(memory->total, 16318412ull * 1024);
  EXPECT_EQ(memory->available, 8000000ull * 1024);

  EXPECT_FALSE(parse_meminfo("MemTotal:       16318412 kB\nMemFree:          512000 kB\n"));
  // A key that merely begins with "MemTotal" must not stand in for it.
  EXPECT_FALSE(parse_meminfo("MemTotalX:  1 kB\nMemAvailable:  1 kB\n"));
  EXPECT_FALSE(parse_meminfo("MemTotal:  x kB\nMemAvailable:  1 kB\n"));
}

TEST(ProcSystemCounters, ReadsTheFilesUnderItsRoot) {
  test_support::FixtureTree proc;
  proc.write("stat", "cpu  10 0 10 70 10 0 0 0 0 0\n");
  proc.write("meminfo", "MemTotal: 4 kB\nMemAvailable: 1 kB\n");
  ProcSystemCounters counters(proc.root());
  ASSERT_TRUE(counters.read_cpu());
  EXPECT_EQ(counters.read_cpu()->idle, 80u);
  ASSERT_TRUE(counters.read_memory());
  EXPECT_EQ(counters.read_memory()->total, 4096u);

  // A root that does not exist gives empty readings, not an error.
  ProcSystemCounters missing(proc.root() + "/nothing");
  EXPECT_FALSE(missing.read_cpu());
  EXPECT_FALSE(missing.read_memory());

  ProcSystemCounters real;
  EXPECT_TRUE(real.read_cpu());
  EXPECT_TRUE(real.read_memory());
}

}  // namespace
}  // namespace twl

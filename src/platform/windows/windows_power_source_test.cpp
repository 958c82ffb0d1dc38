/*
 * Compares a reading with a second, direct query of the system, then checks that both values lie
 * in their documented ranges.
 */
#include "platform/windows/windows_power_source.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace twl {
namespace {

TEST(WindowsPowerSource, ReadsTheSystemPowerStatus) {
  auto reading = WindowsPowerSource().read();
  ASSERT_TRUE(reading.has_value());
  SYSTEM_POWER_STATUS status{};
  ASSERT_TRUE(GetSystemPowerStatus(&status));
  EXPECT_EQ(reading->line_status, status.ACLineStatus);
  EXPECT_EQ(reading->battery_percent, status.BatteryLifePercent);
  // A machine may not know its mains state or have a battery, so the unknown marker passes too.
  EXPECT_TRUE(reading->line_status <= 1 || reading->line_status == power_unknown);
  EXPECT_TRUE(reading->battery_percent <= 100 || reading->battery_percent == power_unknown);
}

}  // namespace
}  // namespace twl

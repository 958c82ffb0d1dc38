/*
 * Writes small supply trees to disk and checks the line status and battery percentage that a real
 * read makes of them. The table test builds a new tree for each case, so cases do not share
 * supplies. The second test leaves the supply directory out and expects no reading at all.
 */
#include "platform/linux/sysfs_power_source.h"

#include <gtest/gtest.h>

#include <map>

#include "support/fixture_tree.h"

namespace twl {
namespace {

using Supply = std::map<std::string, std::string>;  // file -> content

TEST(SysfsPowerSource, FixtureTrees) {
  const Supply mains_on{{"type", "Mains"}, {"online", "1"}};
  const Supply mains_off{{"type", "Mains"}, {"online", "0"}};
  const Supply usb_c_on{{"type", "USB"}, {"online", "1"}};
  const Supply battery_35{
      {"type", "Battery"}, {"present", "1"}, {"capacity", "35"}, {"status", "Discharging"}};
  // Has no `present` file: only a `present` of 0 excludes a battery, so this one counts.
  const Supply battery_80_charging{{"type", "Battery"}, {"capacity", "80"}, {"status", "Charging"}};
  const Supply mouse{
      {"type", "Battery"}, {"scope", "Device"}, {"capacity", "5"}, {"status", "Discharging"}};
  // If it were counted, its capacity of 0 would give 0 percent where the case expects 255.
  const Supply absent{{"type", "Battery"}, {"present", "0"}, {"capacity", "0"}};
  struct Case {
    const char* name;
    std::map<std::string, Supply> supplies;
    std::uint8_t line, percent;
  };
  // With two batteries the integer mean is (35 + 80) / 2 = 57, and the line status is 0 because
  // one discharging battery outweighs a charging one.
  const std::vector<Case> cases = {
      {"no supplies at all", {}, 255, 255},
      {"desktop with mains only", {{"AC", mains_on}}, 1, 255},
      {"laptop on mains", {{"AC", mains_on}, {"BAT0", battery_35}}, 1, 35},
      {"laptop on battery", {{"AC", mains_off}, {"BAT0", battery_35}}, 0, 35},
      {"a USB-C charger counts as mains",
       {{"AC", mains_off}, {"ucsi", usb_c_on}, {"BAT0", battery_35}},
       1,
       35},
      {"no mains entry: the battery's status tells", {{"BAT0", battery_35}}, 0, 35},
      {"no mains entry, charging", {{"BAT0", battery_80_charging}}, 1, 80},
      {"two batteries: their mean", {{"BAT0", battery_35}, {"BAT1", battery_80_charging}}, 0, 57},
      {"a mouse's battery is not the system's", {{"AC", mains_on}, {"hid-mouse", mouse}}, 1, 255},
      {"an absent battery", {{"AC", mains_on}, {"BAT1", absent}}, 1, 255},
  };
  for (const auto& c : cases) {
    test_support::FixtureTree sys;
    // Writing and removing a file leaves the directory behind, empty. Without it the case with no
    // supplies would fail to open the directory and give no reading.
    sys.write("class/power_supply/.keep", "");
    sys.remove("class/power_supply/.keep");
    for (const auto& [name, files] : c.supplies) {
      for (const auto& [file, content] : files) {
        sys.write("class/power_supply/" + name + "/" + file, content + "\n");
      }
    }
    auto reading = SysfsPowerSource(sys.root()).read();
    ASSERT_TRUE(reading) << c.name;
    EXPECT_EQ(reading->line_status, c.line) << c.name;
    EXPECT_EQ(reading->battery_percent, c.percent) << c.name;
  }
}

TEST(SysfsPowerSource, AnUnreadableDirectoryFailsTheReading) {
  test_support::FixtureTree sys;
  EXPECT_FALSE(SysfsPowerSource(sys.root()).read());
}

}  // namespace
}  // namespace twl

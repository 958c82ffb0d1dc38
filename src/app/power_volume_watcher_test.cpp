/*
 * Drives the watcher loop with scripted volume and power readings and no real delay, and collects
 * what reaches the event sink. The scripts, the cycle counter and the language callback advance
 * together, so each message can be tied to the cycle that raised it.
 */
#include "app/power_volume_watcher.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace twl {
namespace {

struct ScriptedVolume : MasterVolume {
  std::deque<std::optional<float>> readings;
  std::optional<float> read() override {
    // The queue must not be empty here: a script needs one reading for the start and one for each
    // cycle.
    auto next = readings.front();
    readings.pop_front();
    return next;
  }
};

struct ScriptedPower : PowerSource {
  std::deque<std::optional<PowerReading>> readings;
  std::optional<PowerReading> read() override {
    auto next = readings.front();
    readings.pop_front();
    return next;
  }
};

// The messages come in the language of the cycle that raises them, not of the start.
TEST(PowerVolumeWatcherLoop, ReadsEachCycleAndEmitsThroughTheHostEventsInTheLanguageOfTheMoment) {
  struct Case {
    Language from_second_cycle;
    std::vector<std::string> emitted;
  };
  const Case cases[] = {
      {Language::Chinese,
       {R"(system-event "当前系统音量 70%")", R"(system-event "正在使用电池供电")"}},
      {Language::English,
       {R"(system-event "System volume 70%")", R"(system-event "Running on battery power")"}},
  };
  for (const Case& c : cases) {
    ScriptedVolume volume;
    // Start and first cycle agree, so nothing is raised; the second cycle moves to 70%, and the
    // third has no reading and raises nothing.
    volume.readings = {0.5f, 0.5f, 0.7f, std::nullopt};
    ScriptedPower power;
    power.readings = {PowerReading{1, 40}, PowerReading{1, 40}, PowerReading{0, 40}, std::nullopt};
    EventEmitter events;
    std::vector<std::string> emitted;
    events.set_sink([&](const std::string& name, const std::string& payload) {
      emitted.push_back(name + " " + payload);
    });

    int cycles = 0;
    // The counter goes up as each cycle is let in, so `language` sees 1, 2 and 3, and the switch
    // falls on the second cycle, where both changes happen.
    run_power_volume_watcher(
        power, volume, events, std::chrono::nanoseconds(0), [&] { return cycles++ < 3; },
        [&] { return cycles >= 2 ? c.from_second_cycle : Language::Chinese; });
    // Empty queues show that each source was read four times: once at the start and once in each
    // of three cycles.
    EXPECT_TRUE(volume.readings.empty());
    EXPECT_TRUE(power.readings.empty());
    EXPECT_EQ(emitted, c.emitted);
  }
}

}  // namespace
}  // namespace twl

/*
 * Feeds scripted readings to a `PowerVolumeWatcher` and compares the events of each cycle, in
 * order, as text. A scenario gives the readings at start and then one pair per cycle; `run` keeps
 * a single watcher through them all, since each result depends on the readings before it. One
 * table varies mainly the volume, the other mainly the power.
 */
#include "core/power_volume.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/protocol.h"

namespace twl {
namespace {

using Volume = std::optional<float>;
using Power = std::optional<PowerReading>;
constexpr Power on_mains(std::uint8_t percent) {
  return PowerReading{1, percent};
}
constexpr Power on_battery(std::uint8_t percent) {
  return PowerReading{0, percent};
}
// A reading that succeeded but does not know the line. Unlike `failed`, it replaces the watcher's
// previous line status, so the next known status raises no event.
constexpr Power unknown_line(std::uint8_t percent) {
  return PowerReading{255, percent};
}
// An empty optional: the watcher skips the power checks for that cycle.
constexpr Power failed{};

// An empty `events` is a real expectation: the cycle must raise nothing.
struct Cycle {
  Volume volume;
  Power power;
  std::vector<std::string> events;  // "name payload-json"
};

struct PowerScenario {
  const char* name;
  Volume start_volume;
  Power start_power;
  std::vector<Cycle> cycles;
};

void run(const PowerScenario& s) {
  // Built once per scenario, outside the loop, because the reference volume, line status and
  // percentage must carry over between cycles.
  PowerVolumeWatcher watcher(s.start_volume, s.start_power);
  for (std::size_t i = 0; i < s.cycles.size(); ++i) {
    std::vector<std::string> got;
    for (const auto& e : watcher.cycle(s.cycles[i].volume, s.cycles[i].power)) {
      // Name and payload are joined by a space, the form in which the tables write their events.
      got.push_back(e.name + " " + encode_json(e.payload));
    }
    // Compares the whole list, so an extra event or a wrong order fails too. Cycles are counted
    // from 1 in the failure text.
    EXPECT_EQ(got, s.cycles[i].events) << s.name << ", cycle " << i + 1;
  }
}

TEST(PowerVolumeWatcher, Volume) {
  // The drift case moves 0.03 in all, three times the threshold, but 0.005 at a time. In the 0.01
  // case, the float nearest 0.26 lies slightly below it, so the step from 0.25 stays under the
  // limit; 0.2725 is then measured against 0.26, a step of 0.0125, and shows as 27. For rounding,
  // 0.125 is exact in binary, so it gives a true half, 12.5, and 13.
  const std::vector<PowerScenario> scenarios = {
      {"50 % to 70 %: one message",
       0.5f,
       on_mains(255),
       {{0.5f, on_mains(255), {}},
        {0.7f, on_mains(255), {R"(system-event "当前系统音量 70%")"}},
        {0.7f, on_mains(255), {}}}},
      {"a drift of 0.5 % per cycle never adds up",
       0.5f,
       failed,
       {{0.505f, failed, {}},
        {0.51f, failed, {}},
        {0.515f, failed, {}},
        {0.52f, failed, {}},
        {0.525f, failed, {}},
        {0.53f, failed, {}}}},
      {"a change of exactly 0.01 is not enough, just above is",
       0.25f,
       failed,
       {{0.26f, failed, {}}, {0.2725f, failed, {R"(system-event "当前系统音量 27%")"}}}},
      {"halves round away from zero",
       0.2f,
       failed,
       {{0.125f, failed, {R"(system-event "当前系统音量 13%")"}},
        {0.f, failed, {R"(system-event "当前系统音量 0%")"}},
        {1.f, failed, {R"(system-event "当前系统音量 100%")"}}}},
      {"no reading at start: the first reading only sets the reference",
       std::nullopt,
       failed,
       {{0.3f, failed, {}}, {0.6f, failed, {R"(system-event "当前系统音量 60%")"}}}},
      {"a failed reading keeps the reference",
       0.4f,
       failed,
       {{std::nullopt, failed, {}},
        {0.405f, failed, {}},
        {std::nullopt, failed, {}},
        {0.9f, failed, {R"(system-event "当前系统音量 90%")"}}}},
  };
  for (const auto& s : scenarios) run(s);
}

TEST(PowerVolumeWatcher, Power) {
  const char* battery_power = R"(system-event "正在使用电池供电")";
  // Most cases leave the volume out to isolate the power rule. From 22, the levels 21, 16 and 4
  // are no thresholds, and a repeated 20 has not fallen, so four warnings come. In the
  // unknown-line case, going from mains to unknown forgets the line, so the battery reading after
  // it is silent; the return to mains is then a known change and reports charging. Plugging in at
  // 15 gives the charging event alone, while unplugging at 20 gives two, the line message first.
  const std::vector<PowerScenario> scenarios = {
      {"mains unplugged at 35 %: one message, no battery event",
       std::nullopt,
       on_mains(35),
       {{std::nullopt, on_battery(35), {battery_power}}, {std::nullopt, on_battery(35), {}}}},
      {"mains plugged in, battery full: charging with the percentage",
       std::nullopt,
       on_battery(100),
       {{std::nullopt, on_mains(100), {R"(battery-event {"state":"charging","percent":100})"}},
        {std::nullopt, on_mains(100), {}}}},
      {"21 then 20: discharging 20 once; then 15",
       std::nullopt,
       on_battery(22),
       {{std::nullopt, on_battery(21), {}},
        {std::nullopt, on_battery(20), {R"(battery-event {"state":"discharging","percent":20})"}},
        {std::nullopt, on_battery(20), {}},
        {std::nullopt, on_battery(20), {}},
        {std::nullopt, on_battery(16), {}},
        {std::nullopt, on_battery(15), {R"(battery-event {"state":"discharging","percent":15})"}},
        {std::nullopt, on_battery(10), {R"(battery-event {"state":"discharging","percent":10})"}},
        {std::nullopt, on_battery(5), {R"(battery-event {"state":"discharging","percent":5})"}},
        {std::nullopt, on_battery(4), {}}}},
      {"21 then 19: nothing", std::nullopt, on_battery(21), {{std::nullopt, on_battery(19), {}}}},
      {"unplugged while the level falls onto a threshold: both messages",
       std::nullopt,
       on_mains(21),
       {{std::nullopt,
         on_battery(20),
         {battery_power, R"(battery-event {"state":"discharging","percent":20})"}}}},
      {"plugged in at a threshold: charging only, the low check is skipped",
       std::nullopt,
       on_battery(16),
       {{std::nullopt, on_mains(15), {R"(battery-event {"state":"charging","percent":15})"}}}},
      {"no battery: nothing ever",
       std::nullopt,
       on_mains(255),
       {{std::nullopt, on_mains(255), {}}, {std::nullopt, on_mains(255), {}}}},
      {"unknown then online: no event; online then unknown: no event",
       std::nullopt,
       unknown_line(80),
       {{std::nullopt, on_mains(80), {}},
        {std::nullopt, unknown_line(80), {}},
        {std::nullopt, on_battery(80), {}},
        {std::nullopt, on_mains(80), {R"(battery-event {"state":"charging","percent":80})"}}}},
      {"first power reading failed: on battery at exactly a threshold it still warns",
       std::nullopt,
       failed,
       {{std::nullopt, on_battery(10), {R"(battery-event {"state":"discharging","percent":10})"}}}},
      {"a failed reading skips the checks and keeps the comparison percentage",
       std::nullopt,
       on_battery(21),
       {{std::nullopt, failed, {}},
        {std::nullopt, on_battery(20), {R"(battery-event {"state":"discharging","percent":20})"}}}},
      {"volume and power in one cycle: volume first",
       0.5f,
       on_mains(50),
       {{0.8f, on_battery(50), {R"(system-event "当前系统音量 80%")", battery_power}}}},
  };
  for (const auto& s : scenarios) run(s);
}

}  // namespace
}  // namespace twl

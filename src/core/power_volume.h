#pragma once
// The power and volume watcher's rule: readings in, island messages out.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/json.h"
#include "core/language.h"

namespace twl {

inline constexpr std::uint8_t power_unknown = 255;

struct PowerReading {
  std::uint8_t line_status = power_unknown;      // 0 on battery, 1 on mains, 255 unknown
  std::uint8_t battery_percent = power_unknown;  // 0 to 100, 255 unknown or no battery
};

struct WatcherEvent {
  std::string name;
  Json payload;
};

// The volume message with the volume in whole percent, halves away from zero ("当前系统音量 40%").
std::string volume_message(float volume, Language language);

class PowerVolumeWatcher {
 public:
  // The readings taken when the thread starts; nothing for a failed reading.
  PowerVolumeWatcher(std::optional<float> volume, std::optional<PowerReading> power);

  // One cycle after its sleep: the volume reading first, then the power reading.
  std::vector<WatcherEvent> cycle(std::optional<float> volume, std::optional<PowerReading> power);
  // The language of the messages raised from now on; Chinese until set.
  void set_language(Language language) { language_ = language; }

 private:
  void on_volume(float volume, std::vector<WatcherEvent>& events);
  void on_power(PowerReading power, std::vector<WatcherEvent>& events);

  float reference_volume_;  // -1 before the first successful reading
  std::uint8_t previous_line_;
  std::uint8_t latest_percent_;
  Language language_ = Language::Chinese;
};

}  // namespace twl

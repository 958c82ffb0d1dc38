/*
 * Compares each volume and power reading with the one before and turns the differences into island
 * events. `cycle` passes on just the readings that succeeded, so a failed one leaves the stored
 * state as it was for the next comparison.
 */
#include "core/power_volume.h"

#include <cmath>

#include "core/event_emitter.h"
#include "core/event_names.h"
#include "core/host_texts.h"

namespace twl {

std::string volume_message(float volume, Language language) {
  float percent = std::round(volume * 100.0f);  // std::round rounds halves away from zero
  return fill_host_text(HostText::volume_message, language,
                        {{"percent", std::to_string(static_cast<long long>(percent))}});
}

PowerVolumeWatcher::PowerVolumeWatcher(std::optional<float> volume,
                                       std::optional<PowerReading> power)
    : reference_volume_(volume.value_or(-1.0f)),
      previous_line_(power ? power->line_status : power_unknown),
      latest_percent_(power ? power->battery_percent : power_unknown) {}

std::vector<WatcherEvent> PowerVolumeWatcher::cycle(std::optional<float> volume,
                                                    std::optional<PowerReading> power) {
  std::vector<WatcherEvent> events;
  if (volume) on_volume(*volume, events);
  if (power) on_power(*power, events);
  return events;
}

void PowerVolumeWatcher::on_volume(float volume, std::vector<WatcherEvent>& events) {
  // -1 marks that no reading has come yet, so the first one raises nothing.
  if (reference_volume_ != -1.0f && std::fabs(volume - reference_volume_) > 0.01f) {
    events.push_back({std::string(event_names::system_event),
                      system_event_payload(volume_message(volume, language_))});
  }
  // The reference follows every reading, so a slow drift never adds up to a message.
  reference_volume_ = volume;
}

void PowerVolumeWatcher::on_power(PowerReading power, std::vector<WatcherEvent>& events) {
  // Saved before the new percentage replaces it; the low-battery check at the end needs the
  // earlier value.
  const std::uint8_t comparison = latest_percent_;
  const std::uint8_t line = power.line_status;
  const std::uint8_t percent = power.battery_percent;
  latest_percent_ = percent;

  if (previous_line_ != power_unknown && previous_line_ != line) {
    if (line == 1) {
      events.push_back(
          {std::string(event_names::battery_event), battery_event_payload("charging", percent)});
      previous_line_ = 1;
      // Plugging in ends the cycle here, so no low-battery warning can follow.
      return;
    }
    // Unplugging falls through to the low-battery check, so one cycle can raise both messages.
    if (line == 0) {
      events.push_back(
          {std::string(event_names::system_event),
           system_event_payload(std::string(host_text(HostText::on_battery, language_)))});
    } else {
      previous_line_ = line;
      return;
    }
  }
  previous_line_ = line;

  // The level must land on a threshold by falling: 21 to 20 warns, 20 to 20 does not, and 21 to 19
  // passes by unnoticed. An unknown earlier percentage is 255, so a first reading of 10 on battery
  // warns.
  if (line == 0 && percent <= 20 && percent < comparison &&
      (percent == 20 || percent == 15 || percent == 10 || percent == 5)) {
    events.push_back(
        {std::string(event_names::battery_event), battery_event_payload("discharging", percent)});
  }
}

}  // namespace twl

/*
 * Polls on the calling thread: sleep, read both sources, compare, emit. `keep_running` is asked
 * before the sleep, so a cycle once begun is finished.
 */
#include "app/power_volume_watcher.h"

#include <thread>

#include "core/power_volume.h"

namespace twl {

void run_power_volume_watcher(PowerSource& power, MasterVolume& volume, EventEmitter& events,
                              std::chrono::nanoseconds period,
                              const std::function<bool()>& keep_running,
                              const std::function<Language()>& language) {
  // Read in its own statement so that the volume comes before the power, as in the loop; arguments
  // have no fixed order of evaluation.
  auto start_volume = volume.read();
  PowerVolumeWatcher watcher(start_volume, power.read());
  while (keep_running()) {
    std::this_thread::sleep_for(period);
    auto volume_now = volume.read();
    auto power_now = power.read();
    // Set before the comparison, which words the messages.
    watcher.set_language(language());
    for (const auto& event : watcher.cycle(volume_now, power_now)) {
      events.emit(event.name, event.payload);
    }
  }
}

}  // namespace twl

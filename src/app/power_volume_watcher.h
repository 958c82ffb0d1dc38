#pragma once
// The power and volume watcher's loop: read, compare, tell the pages.
#include <chrono>
#include <functional>

#include "core/event_emitter.h"
#include "core/language.h"
#include "platform/master_volume.h"
#include "platform/power_source.h"

namespace twl {

inline constexpr std::chrono::nanoseconds watcher_period = std::chrono::nanoseconds(800'000'000);

// Takes the start readings, then every `period` reads the volume and the power status and
// emits what the watcher raises, in the language `language` names at that moment. Runs while
// `keep_running` says so (always, in the host).
void run_power_volume_watcher(PowerSource& power, MasterVolume& volume, EventEmitter& events,
                              std::chrono::nanoseconds period,
                              const std::function<bool()>& keep_running,
                              const std::function<Language()>& language);

}  // namespace twl

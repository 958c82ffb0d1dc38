#pragma once
// The long-lived threads the setup step starts once: audio capture, then the power and volume
// watcher. Detached; they run until the process ends.
#include <string>

#include "app/host.h"

namespace twl {

// False with `error` set when the system cannot create a thread.
bool start_audio_capture_thread(Host& host, std::string& error);
bool start_power_volume_watcher_thread(Host& host, std::string& error);

}  // namespace twl

#pragma once
// The long-lived threads the setup step starts once: audio capture, then the power and volume
// watcher, then the notification monitor. Detached; they run until the process ends.
#include <chrono>
#include <string>

#include "app/host.h"

namespace twl {

// False with `error` set when the system cannot create a thread.
bool start_audio_capture_thread(Host& host, std::string& error);
bool start_power_volume_watcher_thread(Host& host, std::string& error);
// Feeds the host's notification store from the session bus (on Windows nothing is started: the
// system's toasts are read at each call). `wait_for_first_attempt` lets a tool see every
// notification sent after the start; the setup step does not wait.
bool start_notification_monitor_thread(Host& host, std::string& error,
                                       std::chrono::milliseconds wait_for_first_attempt = {});

}  // namespace twl

#pragma once
// The long-lived threads the setup step starts once: audio capture, then the power and volume
// watcher, then the notification monitor. Detached; they run until the process ends.
#include <chrono>
#include "app/host.h"
#include "core/result.h"

namespace twl {

// Each fails when the system cannot create its thread.
Result<void> start_audio_capture_thread(Host& host);
Result<void> start_power_volume_watcher_thread(Host& host);
// Feeds the host's notification store from the session bus (on Windows nothing is started: the
// system's toasts are read at each call). `wait_for_first_attempt` lets a tool see every
// notification sent after the start; the setup step does not wait.
Result<void> start_notification_monitor_thread(
    Host& host, std::chrono::milliseconds wait_for_first_attempt = {});

}  // namespace twl

#pragma once
// Everything the commands reach: the shared state, the process-wide module state and the
// platform backends. One per process; the shell and the developer tools build it alike.
#include <vector>

#include "app/backends.h"
#include "app/media_controller.h"
#include "app/monitors.h"
#include "core/app_state.h"
#include "core/async_runtime.h"
#include "core/dispatcher.h"
#include "core/event_emitter.h"
#include "core/island_window_animation.h"
#include "core/notification.h"
#include "core/spectrum_levels.h"
#include "core/target_player.h"
#include "platform/window_control.h"
#include "platform/window_registry.h"

namespace twl {

inline constexpr std::size_t max_queued_probes = 4;

class Host {
 public:
  // The real backends of this system.
  Host() : Host(system_monitor_backends()) {}
  // Startup reads of the interface table and the system information happen here.
  explicit Host(MonitorBackends backends) : monitors(std::move(backends)) {
    fill_monitor_state(state, monitors);
  }
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  AppState state;
  MonitorBackends monitors;
  EventEmitter events;
  TargetPlayer target_player;
  MediaBackends media = system_media_backends();
  SpectrumLevels spectrum;
  NotificationListener notifications;
  // Set by the shell once its windows exist; none in tools that run without windows.
  WindowRegistry* windows = nullptr;
  // The island window commands' own connection to the window system, opened on first use.
  std::shared_ptr<WindowControl> window_control = make_window_control();
  // After what the animation threads use: its destructor waits for them.
  IslandAnimations island_animations;
  // The latency probes, one after another; a few may wait, more are answered "Timeout" at once.
  AsyncRuntime probes{1, max_queued_probes};
  // Last, so its workers are joined before anything they use goes away.
  AsyncRuntime runtime{4};
};

// Every command of the host, bound to its modules.
std::vector<Command> make_command_table(Host& host);

}  // namespace twl

#pragma once
// Everything the commands reach: the shared state, the process-wide module state and the
// backends the host is built from. One per process; the shell and the developer tools build it
// from system_backends(), tests from fakes.
#include <atomic>
#include <vector>

#include "app/backends.h"
#include "app/island_feed.h"
#include "app/kept_store.h"
#include "app/language_setting.h"
#include "app/media_controller.h"
#include "app/monitors.h"
#include "app/spectrum_pusher.h"
#include "core/app_state.h"
#include "core/async_runtime.h"
#include "core/dispatcher.h"
#include "core/event_emitter.h"
#include "core/guarded.h"
#include "core/island_window_animation.h"
#include "core/monitor_layout.h"
#include "core/notification.h"
#include "core/spectrum_levels.h"
#include "core/target_player.h"
#include "platform/window_control.h"
#include "platform/window_registry.h"

namespace twl {

inline constexpr std::size_t max_queued_probes = 4;

class Host {
 public:
  // Startup reads of the interface table and the system information happen here.
  explicit Host(SystemBackends backends);
  // Stops the host's own threads in the order they depend on each other (host.cpp).
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // The shell's windows, handed over once they exist. Until then, and in tools that run
  // without windows, the island window commands find no window.
  void attach_windows(WindowRegistry& windows) { windows_.store(&windows); }
  WindowRegistry* windows() const { return windows_.load(); }

  const Endpoints endpoints;
  AppState state;
  MonitorBackends monitors;
  MediaBackends media;
  std::shared_ptr<WindowControl> window_control;
  const SpectrumBackends spectrum_backends;
  // The language of the host's own texts, the saved choice read when the host is built.
  LanguageSetting language;
  // The host's copy of the pages' settings store, read when the host is built.
  KeptStore kept_store;
  EventEmitter events;
  TargetPlayer target_player;
  SpectrumLevels spectrum;
  // Sends `spectrum` to the island while it shows the bars.
  SpectrumPusher spectrum_pusher{spectrum, events};
  NotificationListener notifications;
  IslandAnimations island_animations;
  // The desktop's monitors, physical pixels, as last told by the shell (follow_monitor_change);
  // empty without a shell.
  Guarded<std::vector<MonitorRect>> display_monitors;
  // The latency probes, one after another; a few may wait, more are answered "Timeout" at once.
  AsyncRuntime probes{1, max_queued_probes};
  // The commands' workers.
  AsyncRuntime runtime{4};
  // The copy's reads and writes, one after another in the order the pages asked, off the
  // window thread (each write waits for the disk).
  AsyncRuntime store_writes{1, 16};
  // Sends the island its readings while it listens (`set_island_feed`); reads on the workers
  // and the probes above.
  IslandFeed island_feed{island_feed_readers(), events};

 private:
  IslandFeed::Readers island_feed_readers();
  std::atomic<WindowRegistry*> windows_{nullptr};
};

// Every command of the host, bound to its modules.
std::vector<Command> make_command_table(Host& host);

}  // namespace twl

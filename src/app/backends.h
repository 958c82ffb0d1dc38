#pragma once
// The backends of this system, chosen in one place: backends_<system>.cpp, and
// desktop_<system>.cpp for the desktop (each build lists its system's pair with that system's
// sources under src/platform/linux/ or src/platform/windows/). Nothing else names a backend.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/endpoints.h"
#include "app/media_controller.h"
#include "app/monitors.h"
#include "core/complex_fft.h"
#include "core/developer_switches.h"
#include "core/language.h"
#include "core/notification.h"
#include "core/result.h"
#include "platform/autostart.h"
#include "platform/desktop_shell.h"
#include "platform/loopback_capture.h"
#include "platform/single_instance.h"
#include "platform/window_control.h"

namespace twl {

// The audio spectrum's capture and transform, each made on the capture thread that then owns
// it (a transform belongs to one thread).
struct SpectrumBackends {
  std::function<std::unique_ptr<LoopbackCapture>()> make_capture;
  std::function<std::unique_ptr<ComplexFft>()> make_fft;
};

// The system's language and the file that keeps the user's choice between runs (empty: kept for
// the run only).
struct LanguageSource {
  Language system = Language::Chinese;
  std::filesystem::path choice_file;
  // Saves a choice into the file; none: write_language_choice (tests hold it with a stand-in).
  std::function<Result<void>(const std::filesystem::path&, LanguageChoice)> write = {};
};

// Everything a host is built from, as values: the outside endpoints and the backends its
// commands and threads use. Tests build one from fakes and fixture trees.
struct SystemBackends {
  Endpoints endpoints;
  MonitorBackends monitors;
  MediaBackends media;
  // The island window commands' own connection to the window system, opened on first use;
  // none where a test has no window system.
  std::shared_ptr<WindowControl> window_control;
  SpectrumBackends spectrum;
  LanguageSource language;
  // Where the host keeps its copy of the pages' settings store (empty: nowhere).
  std::filesystem::path kept_store_file;
};

// This system's backends, with the endpoints its environment sets (an invalid one is reported
// on standard error here). Once per process: the interface table and the system information
// are read when the host is built from them.
SystemBackends system_backends();

// Where notifications are only seen as they are sent (Linux), feeds `store` from them on a
// detached thread; where the system keeps them itself (Windows), starts nothing: they are read
// at each call. False when no thread could be created. `wait_for_first_attempt` lets a tool see
// every notification sent after the start.
// The monitor records in `notifications.access` whether the system lets it watch.
bool start_system_notification_monitor(NotificationListener& notifications,
                                       std::chrono::milliseconds wait_for_first_attempt);

// The answer of `get_notification_access`: what the monitor learnt (Linux), or the user's
// choice as the system tells it now (Windows).
NotificationAccess read_notification_access(NotificationListener& notifications);

// The answer of `fetch_latest_notification`: from the store the monitor fills, or from the
// system's own notifications as they are at this call.
std::optional<NotificationRecord> fetch_system_notification(NotificationListener& notifications,
                                                            Language language);

// Connects to the desktop (may consume toolkit arguments), or says why it cannot, in
// `language`, the shell's texts' language too. In desktop_<system>.cpp, built into the program
// only.
Result<std::unique_ptr<DesktopShell>> make_desktop_shell(int& argc, char**& argv,
                                                         const DeveloperSwitches& switches,
                                                         Language language);

// The per-user single-instance lock, as primary or secondary, or why it cannot be taken;
// `notice` says why a preferred place was passed over.
Result<std::unique_ptr<InstanceLock>> take_instance_lock(std::string& notice);

// The current user's start-at-logon entry for this program.
std::unique_ptr<Autostart> make_autostart();

}  // namespace twl

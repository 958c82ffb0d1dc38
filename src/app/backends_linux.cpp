// The Linux backends without windows: D-Bus, PulseAudio, netlink and sysfs, libcurl, FFTW and an
// Xlib connection for the island's moves. The desktop (GTK 3 + WebKitGTK) is chosen in
// desktop_linux.cpp, built into the program only.

#include <cstdlib>

#include "app/backends.h"
#include "app/endpoints.h"
#include "core/app_metadata.h"
#include "core/language.h"
#include "platform/linux/autostart.h"
#include "platform/linux/cover_file.h"
#include "platform/linux/curl_http_client.h"
#include "platform/linux/dbus_notification_monitor.h"
#include "platform/linux/fftw_complex_fft.h"
#include "platform/linux/mpris_media_sessions.h"
#include "platform/linux/netlink_interface_table.h"
#include "platform/linux/proc_system_counters.h"
#include "platform/linux/pulse_loopback_capture.h"
#include "platform/linux/pulse_master_volume.h"
#include "platform/linux/single_instance.h"
#include "platform/linux/sysfs_interface_table.h"
#include "platform/linux/sysfs_power_source.h"
#include "platform/linux/tcp_connector.h"
#include "platform/linux/x11_window_control.h"

namespace twl {

// Picks the Linux implementation behind each interface the host is built from. The monitors are
// made from a set of root paths, and system_backends joins them with the endpoints, media, window
// control, spectrum and the two files kept between runs. The notification functions share one
// listener: the monitor started here fills its store and access state, and the two readers only
// look at what it has left there.
MonitorBackends linux_monitor_backends(const LinuxRoots& roots) {
  MonitorBackends backends;
  // Both tables get the same sys root, so the flag changes the kind of table but not the tree it
  // is given.
  if (roots.interfaces_from_sys_files) {
    backends.interface_table = std::make_unique<SysfsInterfaceTable>(roots.sys);
  } else {
    backends.interface_table = std::make_unique<NetlinkInterfaceTable>(roots.sys);
  }
  backends.system_counters = std::make_unique<ProcSystemCounters>(roots.proc);
  backends.tcp_connector = std::make_unique<LinuxTcpConnector>();
  backends.power_source = std::make_unique<SysfsPowerSource>(roots.sys);
  backends.master_volume = std::make_unique<PulseMasterVolume>(roots.pulse_server);
  return backends;
}

SystemBackends system_backends() {
  SystemBackends backends;
  backends.endpoints = endpoints_from_environment();
  backends.monitors = linux_monitor_backends();
  // The HTTP client is passed as a factory, so none is created here, while the media sessions and
  // the bounded cover reader are made at once.
  backends.media = {make_mpris_media_sessions(), [] { return make_curl_http_client(); },
                    std::make_shared<BoundedReads>(read_cover_file)};
  backends.window_control = make_x11_window_control();
  backends.spectrum = {[] { return std::make_unique<PulseLoopbackCapture>(); },
                       [] { return std::make_unique<FftwComplexFft>(); }};
  // Without a home folder the choice lasts for the run.
  const std::string config_dir = user_config_dir();
  // The empty check matters: joining an empty folder with the identifier would give a relative
  // path, and the choice would land in whatever the working directory is. With /home/u/.config the
  // file is /home/u/.config/<identifier>/language. The write function is left unset, which selects
  // the default writer.
  backends.language = {
      language_from_locale_variables([](const char* name) { return std::getenv(name); }),
      config_dir.empty()
          ? std::filesystem::path()
          : std::filesystem::path(config_dir) / app_metadata::identifier / "language"};
  // Beside the web engine's data folder (the shell's), by the same rule; none without a home.
  const std::string data_dir = user_data_dir();
  // Guards against a relative path in the same way as the language file, but under the data
  // folder.
  backends.kept_store_file = data_dir.empty() ? std::filesystem::path()
                                              : std::filesystem::path(data_dir) /
                                                    app_metadata::identifier / "kept-store.json";
  return backends;
}

bool start_system_notification_monitor(NotificationListener& notifications,
                                       std::chrono::milliseconds wait_for_first_attempt) {
  NotificationMonitorOptions options;
  options.wait_for_first_attempt = wait_for_first_attempt;
  // The monitor keeps working on its own thread after this returns, using both this pointer and
  // the store, so the listener has to outlive it.
  options.access = &notifications.access;
  return start_dbus_notification_monitor(notifications.store, options);
}

// Returns the last state the monitor recorded; before its first attempt that is still the
// listener's initial value.
NotificationAccess read_notification_access(NotificationListener& notifications) {
  return notifications.access.load();
}

std::optional<NotificationRecord> fetch_system_notification(NotificationListener& notifications,
                                                            Language language) {
  // Works from the items stored up to this call and does not wait for new ones, so the result can
  // be empty.
  return fetch_latest_notification(notifications.memory, notifications.store.items(), language);
}

Result<std::unique_ptr<InstanceLock>> take_instance_lock(std::string& notice) {
  RuntimeDir runtime_dir = user_runtime_dir();
  // Copied before the path is checked, so the caller gets the notice even when the call fails.
  notice = runtime_dir.notice;
  if (!runtime_dir.path)
    return Error{"no private runtime folder: " + runtime_dir.path.error().message};
  auto lock = std::make_unique<SingleInstance>(*runtime_dir.path, app_metadata::identifier);
  // Only Failed is an error. A secondary instance is returned as a valid lock, and the caller must
  // look at its role to tell it from the primary. The error text is copied into the result before
  // the lock object is destroyed on return.
  if (lock->role() == InstanceLock::Role::Failed)
    return Error{"cannot take the single-instance lock: " + lock->error()};
  return lock;
}

// Uses the same identifier as the instance lock and the two kept files, so changing it would also
// move those and leave an existing entry under the old name.
std::unique_ptr<Autostart> make_autostart() {
  return std::make_unique<AutostartEntry>(user_config_dir(), app_metadata::identifier,
                                          own_executable());
}

}  // namespace twl

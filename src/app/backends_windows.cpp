// The Windows backends without windows: IP Helper, Winsock, PDH, Core Audio and WASAPI, WinHTTP,
// the registry, a named mutex with a pipe, Eigen's FFT and user32 for the island's moves. The
// desktop (Win32 + WebView2) is chosen in desktop_windows.cpp, built into the program only.
#include "app/backends.h"
#include "app/endpoints.h"
#include "core/app_metadata.h"
#include "platform/windows/core_audio_master_volume.h"
#include "platform/windows/eigen_complex_fft.h"
#include "platform/windows/ip_helper_interface_table.h"
#include "platform/windows/registry_autostart.h"
#include "platform/windows/single_instance.h"
#include "platform/windows/user_language.h"
#include "platform/windows/wasapi_loopback_capture.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/win32_window_control.h"
#include "platform/windows/windows_power_source.h"
#include "platform/windows/windows_system_counters.h"
#include "platform/windows/winhttp_client.h"
#include "platform/windows/winrt/winrt_latest_toast.h"
#include "platform/windows/winrt/winrt_media_sessions.h"
#include "platform/windows/winsock_tcp_connector.h"

namespace twl {

SystemBackends system_backends() {
  SystemBackends backends;
  backends.endpoints = endpoints_from_environment();
  MonitorBackends& monitors = backends.monitors;
  monitors.interface_table = std::make_unique<IpHelperInterfaceTable>();
  monitors.system_counters = std::make_unique<WindowsSystemCounters>();
  monitors.tcp_connector = std::make_unique<WinsockTcpConnector>();
  monitors.power_source = std::make_unique<WindowsPowerSource>();
  monitors.master_volume = std::make_unique<CoreAudioMasterVolume>();
  backends.media = {make_winrt_media_sessions(), [] { return make_winhttp_client(); }};
  backends.window_control = make_win32_window_control();
  backends.spectrum = {[] { return std::make_unique<WasapiLoopbackCapture>(); },
                       [] { return std::make_unique<EigenComplexFft>(); }};
  backends.language = {windows_user_language(), windows_language_choice_file()};
  backends.kept_store_file = windows_kept_store_file();
  return backends;
}

// The system keeps the toasts: nothing watches them between the island's calls, and the
// listener is touched only when the island asks (only while its notifications are on).
bool start_system_notification_monitor(NotificationListener&, std::chrono::milliseconds) {
  return true;
}

NotificationAccess read_notification_access(NotificationListener& notifications) {
  NotificationAccess access = toast_access();
  notifications.access = access;
  return access;
}

std::optional<NotificationRecord> fetch_system_notification(NotificationListener& notifications,
                                                            Language language) {
  return fetch_latest_toast(notifications.memory, language);
}

Result<std::unique_ptr<InstanceLock>> take_instance_lock(std::string&) {
  auto lock = std::make_unique<WindowsSingleInstance>(wide_from_utf8(app_metadata::identifier));
  if (lock->role() == InstanceLock::Role::Failed)
    return Error{"cannot take the single-instance lock: " + lock->error()};
  return lock;
}

std::unique_ptr<Autostart> make_autostart() {
  return std::make_unique<RegistryAutostart>(autostart_run_value, own_executable_path());
}

}  // namespace twl

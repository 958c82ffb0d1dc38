// The Windows backends without windows: IP Helper, Winsock, PDH, Core Audio, WinHTTP, the
// registry and a named mutex with a pipe. The desktop (Win32 + WebView2) is chosen in
// desktop_windows.cpp, built into the program only.
#include "app/backends.h"
#include "app/endpoints.h"
#include "core/app_metadata.h"
#include "platform/windows/core_audio_master_volume.h"
#include "platform/windows/ip_helper_interface_table.h"
#include "platform/windows/registry_autostart.h"
#include "platform/windows/single_instance.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/windows_power_source.h"
#include "platform/windows/windows_system_counters.h"
#include "platform/windows/winhttp_client.h"
#include "platform/windows/winsock_tcp_connector.h"

namespace twl {
namespace {

// Until the system's media sessions are read here, no player is ever seen: the media commands
// answer as they do when nothing plays.
class NoMediaSessions final : public MediaSessions {
 public:
  std::vector<MediaSessionEntry> list() override { return {}; }
  bool is_playing(const std::string&) override { return false; }
  std::variant<MediaProperties, std::string> properties(const std::string&) override {
    return std::string("no media session");
  }
  std::optional<Thumbnail> thumbnail(const std::string&) override { return std::nullopt; }
  void send(const std::string&, MediaControl) override {}
};

}  // namespace

MonitorBackends system_monitor_backends() {
  MonitorBackends backends;
  backends.interface_table = std::make_unique<IpHelperInterfaceTable>();
  backends.system_counters = std::make_unique<WindowsSystemCounters>();
  backends.tcp_connector = std::make_unique<WinsockTcpConnector>();
  backends.power_source = std::make_unique<WindowsPowerSource>();
  backends.master_volume = std::make_unique<CoreAudioMasterVolume>();
  backends.probe_endpoint = endpoints().probe.value;
  return backends;
}

MediaBackends system_media_backends() {
  return {std::make_shared<NoMediaSessions>(), [] { return make_winhttp_client(); }};
}

bool start_system_notification_monitor(NotificationStore&, std::chrono::milliseconds) {
  // No listener yet: nothing is started and the store stays empty, so
  // fetch_latest_notification answers as it does when no notification has arrived.
  return true;
}

std::unique_ptr<InstanceLock> take_instance_lock(std::string&, std::string&) {
  // Never null: a lock that could not be taken says why through its role and error().
  return std::make_unique<WindowsSingleInstance>(wide_from_utf8(app_metadata::identifier));
}

std::unique_ptr<Autostart> make_autostart() {
  return std::make_unique<RegistryAutostart>(autostart_run_value, own_executable_path());
}

}  // namespace twl

#include "app/monitors.h"

#include <vector>

#include "app/endpoints.h"
#include "platform/linux/netlink_interface_table.h"
#include "platform/linux/proc_system_counters.h"
#include "platform/linux/pulse_master_volume.h"
#include "platform/linux/sysfs_interface_table.h"
#include "platform/linux/sysfs_power_source.h"
#include "platform/linux/tcp_connector.h"

namespace twl {
namespace {

void refresh_interfaces(InterfaceList& list, InterfaceTable& table) {
  std::vector<InterfaceRow> rows;
  if (table.read(rows)) list.apply_table(rows);
}

}  // namespace

MonitorBackends linux_monitor_backends(const LinuxRoots& roots) {
  MonitorBackends backends;
  if (roots.interfaces_from_sys_files) {
    backends.interface_table = std::make_unique<SysfsInterfaceTable>(roots.sys);
  } else {
    backends.interface_table = std::make_unique<NetlinkInterfaceTable>(roots.sys);
  }
  backends.system_counters = std::make_unique<ProcSystemCounters>(roots.proc);
  backends.tcp_connector = std::make_unique<LinuxTcpConnector>();
  backends.power_source = std::make_unique<SysfsPowerSource>(roots.sys);
  backends.master_volume = std::make_unique<PulseMasterVolume>(roots.pulse_server);
  backends.probe_endpoint = endpoints().probe.value;
  return backends;
}

void fill_monitor_state(AppState& state, MonitorBackends& backends) {
  state.interfaces.with(
      [&](InterfaceList& list) { refresh_interfaces(list, *backends.interface_table); });
  state.system_info.with([&](SystemInfo& info) {
    auto& counters = *backends.system_counters;
    info.refresh_cpu(counters.read_cpu());
    info.refresh_memory(counters.read_memory());
    info.refresh_cpu(counters.read_cpu());
  });
}

NetworkTotals read_network_totals(AppState& state, MonitorBackends& backends) {
  return state.interfaces.with([&](InterfaceList& list) {
    refresh_interfaces(list, *backends.interface_table);
    return list.totals();
  });
}

HardwareStats read_hardware_stats(AppState& state, MonitorBackends& backends) {
  return state.system_info.with([&](SystemInfo& info) {
    auto& counters = *backends.system_counters;
    info.refresh_cpu(counters.read_cpu());
    info.refresh_memory(counters.read_memory());
    return info.stats();
  });
}

std::optional<std::uint64_t> probe_latency(MonitorBackends& backends) {
  auto& connector = *backends.tcp_connector;
  return probe_latency_ms(backends.probe_endpoint,
                          [&connector](const Ipv4Endpoint& endpoint, std::chrono::nanoseconds t) {
                            return connector.connect_once(endpoint, t);
                          });
}

}  // namespace twl

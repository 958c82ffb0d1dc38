#pragma once
// The system monitors' backends and the reads behind their commands.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/app_state.h"
#include "platform/interface_table.h"
#include "platform/master_volume.h"
#include "platform/power_source.h"
#include "platform/system_counters.h"
#include "platform/tcp_connector.h"

namespace twl {

struct MonitorBackends {
  std::unique_ptr<InterfaceTable> interface_table;
  std::unique_ptr<SystemCounters> system_counters;
  std::unique_ptr<TcpConnector> tcp_connector;
  std::unique_ptr<PowerSource> power_source;
  std::unique_ptr<MasterVolume> master_volume;
};

// Where the Linux backends look; tests point them at fixture trees and a private server.
struct LinuxRoots {
  std::string sys = "/sys";
  std::string proc = "/proc";
  std::string pulse_server;  // empty: the one the environment names
  // The interface table from the files under `sys` rather than from netlink: for fixture trees.
  bool interfaces_from_sys_files = false;
};

// Defined with the other Linux backends (backends_linux.cpp).
MonitorBackends linux_monitor_backends(const LinuxRoots& roots = {});

// Startup: one read of the interface table, the system information with its memory figures
// and two processor samples.
void fill_monitor_state(AppState& state, MonitorBackends& backends);

NetworkTotals read_network_totals(AppState& state, MonitorBackends& backends);
HardwareStats read_hardware_stats(AppState& state, MonitorBackends& backends);
// One connect to `endpoint` (IPv4:port, parsed here): whole milliseconds, or nothing for any
// failure, an endpoint that does not parse included.
std::optional<std::uint64_t> probe_latency(MonitorBackends& backends, std::string_view endpoint);

}  // namespace twl

/*
 * Feeds the shared AppState from the platform backends. fill_monitor_state takes the first
 * readings at startup; the network and hardware reads then refresh that same state and answer from
 * it inside one `with` call, so an answer includes the refresh just made. The latency probe does
 * not touch AppState.
 */
#include "app/monitors.h"

#include <vector>

namespace twl {
namespace {

void refresh_interfaces(InterfaceList& list, InterfaceTable& table) {
  std::vector<InterfaceRow> rows;
  // A failed read leaves the list as it was, so the totals are then those of the last table
  // applied.
  if (table.read(rows).ok()) list.apply_table(rows);
}

}  // namespace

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
    // The load is worked out against the sample taken before this one: 30 busy ticks out of 120
    // since then give 25.0.
    info.refresh_cpu(counters.read_cpu());
    info.refresh_memory(counters.read_memory());
    return info.stats();
  });
}

std::optional<std::uint64_t> probe_latency(MonitorBackends& backends, std::string_view endpoint) {
  auto& connector = *backends.tcp_connector;
  return probe_latency_ms(endpoint,
                          [&connector](const Ipv4Endpoint& endpoint, std::chrono::nanoseconds t) {
                            return connector.connect_once(endpoint, t);
                          });
}

}  // namespace twl

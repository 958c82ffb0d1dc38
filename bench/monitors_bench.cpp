// The system monitors' costs: a whole get_network_stats call against its 100 us budget, with
// one read of /proc/net/dev beside it for scale, and one cycle of the power and volume watcher.
#include <benchmark/benchmark.h>

#include "app/host.h"
#include "core/power_volume.h"
#include "platform/linux/pulse_master_volume.h"
#include "platform/linux/small_file.h"
#include "platform/linux/sysfs_power_source.h"
#include "support/test_backends.h"

namespace twl {
namespace {

// This machine's monitors; every outside endpoint at loopback (never probed here).
SystemBackends loopback_backends() {
  SystemBackends backends;
  backends.endpoints = test_support::loopback_endpoints();
  backends.monitors = linux_monitor_backends();
  return backends;
}

// Table read, filter, sums and the answer written as JSON, through the dispatcher.
void BM_GetNetworkStats(benchmark::State& state) {
  Host host(loopback_backends());
  Dispatcher dispatcher(make_command_table(host), host.runtime);
  const Json no_args = Json::object();
  std::string wire;
  for (auto _ : state) {
    dispatcher.dispatch("get_network_stats", no_args, CallContext{},
                        [&wire](const Answer& answer) { wire = encode_json(answer.value); });
    benchmark::DoNotOptimize(wire);
  }
  state.SetLabel(wire);
}
BENCHMARK(BM_GetNetworkStats);

void BM_ReadProcNetDev(benchmark::State& state) {
  for (auto _ : state) {
    auto text = linux_fs::read_start("/proc/net/dev", 16384);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_ReadProcNetDev);

void BM_GetHardwareStats(benchmark::State& state) {
  Host host(loopback_backends());
  Dispatcher dispatcher(make_command_table(host), host.runtime);
  const Json no_args = Json::object();
  std::string wire;
  for (auto _ : state) {
    dispatcher.dispatch("get_hardware_stats", no_args, CallContext{},
                        [&wire](const Answer& answer) { wire = encode_json(answer.value); });
    benchmark::DoNotOptimize(wire);
  }
}
BENCHMARK(BM_GetHardwareStats);

// The watcher's rule alone, with a message every other cycle.
void BM_WatcherCycleRule(benchmark::State& state) {
  PowerVolumeWatcher watcher(0.5f, PowerReading{1, 80});
  bool loud = false;
  for (auto _ : state) {
    loud = !loud;
    auto events = watcher.cycle(loud ? 0.7f : 0.5f, PowerReading{1, 80});
    benchmark::DoNotOptimize(events);
  }
}
BENCHMARK(BM_WatcherCycleRule);

// One cycle's two readings on this machine: the power status, and the volume through the
// sound server the environment names (a failed connection when there is none).
void BM_WatcherCycleReadings(benchmark::State& state) {
  SysfsPowerSource power;
  PulseMasterVolume volume;
  std::int64_t volume_read = 0;
  for (auto _ : state) {
    auto level = volume.read();
    auto status = power.read();
    volume_read += level.has_value();
    benchmark::DoNotOptimize(status);
  }
  state.counters["volume_read"] =
      benchmark::Counter(static_cast<double>(volume_read), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WatcherCycleReadings)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace twl

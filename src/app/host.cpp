#include "app/host.h"

#include "core/protocol.h"

namespace twl {

Host::Host(SystemBackends backends)
    : endpoints(std::move(backends.endpoints)),
      monitors(std::move(backends.monitors)),
      media(std::move(backends.media)),
      window_control(std::move(backends.window_control)),
      spectrum_backends(std::move(backends.spectrum)),
      language(backends.language.system, std::move(backends.language.choice_file),
               backends.language.write ? std::move(backends.language.write)
                                       : LanguageSetting::Writer(write_language_choice)),
      kept_store(std::move(backends.kept_store_file)) {
  fill_monitor_state(state, monitors);
}

Host::~Host() {
  // The island's feed first: it starts reads on the workers and the probes.
  island_feed.stop();
  // The command workers next: an asynchronous command may still start an animation, and any
  // command may reach every member below.
  runtime.stop();
  // The store's writes finish what they started; nothing else waits on them.
  store_writes.stop();
  // Then the probes, which use the monitor backends and answer through the commands' replies.
  probes.stop();
  // Then the animations, which move windows through window_control and end with a host event.
  island_animations.stop();
  // Then the spectrum's sends, which read the levels and emit host events.
  spectrum_pusher.stop();
  // No thread of the host's own is left: the members go in any order. The threads of
  // background_threads.h are detached and last until the process ends, which never destroys
  // the host it gave them.
}

IslandFeed::Readers Host::island_feed_readers() {
  IslandFeed::Readers readers;
  readers.network = [this] {
    auto totals = read_network_totals(state, monitors);
    return Json::array({totals.received, totals.sent});
  };
  readers.hardware = [this] {
    auto stats = read_hardware_stats(state, monitors);
    return Json::array({json_f32(stats.cpu_usage), stats.memory_used, stats.memory_total});
  };
  readers.player = [this] { return target_player.get(); };
  readers.music = [this](IslandFeed::Done<Json> done) {
    bool queued = runtime.spawn([this, done] {
      Answer answer = fetch_track(*media.sessions, target_player);
      done(answer.ok ? std::optional<Json>(std::move(answer.value)) : std::nullopt);
    });
    if (!queued) done(std::nullopt);
  };
  readers.notification = [this](IslandFeed::Done<Json> done) {
    bool queued = runtime.spawn([this, done] {
      auto record = fetch_system_notification(notifications, language.current());
      done(record ? notification_record_json(*record) : Json());
    });
    if (!queued) done(std::nullopt);
  };
  readers.latency = [this](IslandFeed::Done<std::uint64_t> done) {
    bool queued =
        probes.spawn([this, done] { done(probe_latency(monitors, endpoints.probe.value)); });
    if (!queued) done(std::nullopt);
  };
  return readers;
}

}  // namespace twl

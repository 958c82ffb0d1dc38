#include "app/host.h"
#include "app/island_window_commands.h"
#include "app/media_controller.h"

namespace twl {
namespace {

constexpr auto async = CommandKind::Async;

Json u64_pair(std::uint64_t a, std::uint64_t b) {
  return Json::array({a, b});
}

// Each command's arguments, as the page names them in the table below.
struct SpectrumShown {
  bool shown;
};
struct FeedRequest {
  bool on, music, notifications, hardware;
};
struct CoverQuery {
  std::string song, artist;
};
struct MediaAction {
  std::string action;
};
struct PlayerChoice {
  std::string player;
};
struct LanguageRequest {
  std::string choice;
};
struct PageStore {
  std::string store;
};
struct PageStoreAtStart {
  std::optional<std::string> store;  // null when the page cannot read its store
};

}  // namespace

std::vector<Command> make_command_table(Host& host) {
  std::vector<Command> table;
  table.push_back(make_command({
      .name = "get_network_stats",
      .run =
          [&host](NoArgs, const CallContext&) {
            auto totals = read_network_totals(host.state, host.monitors);
            return Answer::success(u64_pair(totals.received, totals.sent));
          },
  }));
  // Started on the calling thread and answered from the probe's own thread: its connect wait
  // never holds the window thread, and one thread keeps the answers in the order of the calls.
  table.push_back(make_command({
      .name = "get_network_latency",
      .start =
          [&host](NoArgs, const CallContext&, Reply reply) {
            bool queued = host.probes.spawn([&host, reply] {
              auto ms = probe_latency(host.monitors, host.endpoints.probe.value);
              reply(ms ? Answer::success(*ms) : Answer::failure("Timeout"));
            });
            if (!queued) reply(Answer::failure("Timeout"));
          },
  }));
  table.push_back(make_command({
      .name = "get_hardware_stats",
      .run =
          [&host](NoArgs, const CallContext&) {
            auto stats = read_hardware_stats(host.state, host.monitors);
            return Answer::success(
                Json::array({json_f32(stats.cpu_usage), stats.memory_used, stats.memory_total}));
          },
  }));
  table.push_back(make_command({
      .name = "get_audio_spectrum",
      .run =
          [&host](NoArgs, const CallContext&) {
            Json bars = Json::array();
            for (float level : host.spectrum.get()) bars.push_back(json_f32(level));
            return Answer::success(std::move(bars));
          },
  }));
  // The island shows the spectrum bars (the music view, music playing) or stopped showing them:
  // the host sends them while they show ("audio-spectrum").
  table.push_back(make_command<SpectrumShown>({
      .name = "set_spectrum_shown",
      .args = {arg("shown", &SpectrumShown::shown)},
      .run =
          [&host](const SpectrumShown& args, const CallContext&) {
            host.spectrum_pusher.set_shown(args.shown);
            return Answer::success(nullptr);
          },
  }));
  // The island listens to its readings, asks for others, or stops: the host sends them on its
  // own timetable ("island-feed").
  table.push_back(make_command<FeedRequest>({
      .name = "set_island_feed",
      .args = {arg("on", &FeedRequest::on), arg("music", &FeedRequest::music),
               arg("notifications", &FeedRequest::notifications),
               arg("hardware", &FeedRequest::hardware)},
      .run =
          [&host](const FeedRequest& args, const CallContext&) {
            host.island_feed.set(args.on, {.music = args.music,
                                           .notifications = args.notifications,
                                           .hardware = args.hardware});
            return Answer::success(nullptr);
          },
  }));
  table.push_back(make_command({
      .name = "fetch_netease_music_info",
      .kind = async,
      .run =
          [&host](NoArgs, const CallContext&) {
            return fetch_track(*host.media.sessions, host.target_player);
          },
      // A poll that comes while one is still on its way gets that one's answer.
      .single_flight = true,
  }));
  // The network part waits on threads of its own, so that slow services or a cover file on a
  // silent share never hold a worker.
  table.push_back(make_command<CoverQuery>({
      .name = "get_random_cover_url",
      .kind = async,
      .args = {arg("songName", &CoverQuery::song), arg("artistName", &CoverQuery::artist)},
      .start =
          [&host](const CoverQuery& args, const CallContext&, Reply reply) {
            start_cover_url(host.media, host.target_player, cover_services(host.endpoints),
                            args.song, args.artist, std::move(reply));
          },
  }));
  table.push_back(make_command<MediaAction>({
      .name = "control_system_media",
      .kind = async,
      .args = {arg("action", &MediaAction::action)},
      .run =
          [&host](const MediaAction& args, const CallContext&) {
            Answer answer = control_media(*host.media.sessions, host.target_player, args.action);
            // The page shows the play/pause at once; the next read confirms or undoes it.
            host.island_feed.resend_music();
            return answer;
          },
  }));
  table.push_back(make_command<PlayerChoice>({
      .name = "set_target_player",
      .args = {arg("player", &PlayerChoice::player)},
      .run =
          [&host](const PlayerChoice& args, const CallContext&) {
            host.target_player.set(args.player);
            return Answer::success(nullptr);
          },
  }));
  table.push_back(make_command({
      .name = "fetch_latest_notification",
      .kind = async,
      .run =
          [&host](NoArgs, const CallContext&) {
            auto record = fetch_system_notification(host.notifications, host.language.current());
            return Answer::success(record ? notification_record_json(*record) : Json());
          },
  }));
  // Asked by the main panel, which says beside the notification switch when the system refuses.
  table.push_back(make_command({
      .name = "get_notification_access",
      .kind = async,
      .run =
          [&host](NoArgs, const CallContext&) {
            return Answer::success(std::string(
                notification_access_name(read_notification_access(host.notifications))));
          },
  }));
  table.push_back(make_command<IslandResize>({
      .name = "start_island_animation",
      .kind = async,
      .args = {arg("startWidth", &IslandResize::start_width),
               arg("startHeight", &IslandResize::start_height),
               arg("targetWidth", &IslandResize::target_width),
               arg("targetHeight", &IslandResize::target_height),
               arg("isPinned", &IslandResize::pinned)},
      .run =
          [&host](const IslandResize& args, const CallContext& context) {
            return start_island_animation(host, args, context);
          },
  }));
  table.push_back(make_command({
      .name = "force_window_topmost",
      .run = [&host](NoArgs, const CallContext&) { return force_window_topmost(host); },
  }));
  table.push_back(make_command({
      .name = "is_widget_visible",
      .run = [&host](NoArgs, const CallContext&) { return is_widget_visible(host); },
  }));
  table.push_back(make_command<FrameRect>({
      .name = "set_window_bounds",
      .args = {arg("x", &FrameRect::x), arg("y", &FrameRect::y), arg("width", &FrameRect::width),
               arg("height", &FrameRect::height)},
      .run = [&host](const FrameRect& bounds,
                     const CallContext&) { return set_window_bounds(host, bounds); },
  }));
  // The system's language, not the choice: the pages resolve a "system" choice with it.
  table.push_back(make_command({
      .name = "get_system_language",
      .run =
          [&host](NoArgs, const CallContext&) {
            return Answer::success(std::string(language_code(host.language.system())));
          },
  }));
  // Used at once, saved for the next start off the window thread: a slow configuration folder
  // never holds the pages' other calls. The answer comes once the file holds the choice.
  table.push_back(make_command<LanguageRequest>({
      .name = "set_language",
      .args = {arg("choice", &LanguageRequest::choice)},
      .start =
          [&host](const LanguageRequest& args, const CallContext&, Reply reply) {
            std::optional<LanguageChoice> choice = parse_language_choice(args.choice);
            if (!choice)
              return reply(Answer::failure(
                  "invalid args `choice` for `set_language`: expected \"system\", \"zh-CN\" or "
                  "\"en\", got \"" +
                  printable_name(args.choice) + "\""));
            host.language.choose(*choice, [reply](Result<void> saved) {
              reply(saved ? Answer::success(nullptr)
                          : Answer::failure("the language is in use but cannot be kept: " +
                                            saved.error().message));
            });
          },
  }));
  // The host's copy of the pages' store (app/kept_store.h), read and written on a thread of its
  // own. At a page's start: its store as a JSON text (null when it cannot be read); answered
  // with the items it writes before reading its settings.
  table.push_back(make_command<PageStoreAtStart>({
      .name = "restore_store",
      .args = {arg("store", &PageStoreAtStart::store)},
      .start =
          [&host](const PageStoreAtStart& args, const CallContext&, Reply reply) {
            std::optional<StoreItems> store;
            if (args.store) {
              Result<StoreItems> items = parse_store_items(*args.store);
              if (!items) return reply(Answer::failure(items.error().message));
              store = std::move(*items);
            }
            bool queued = host.store_writes.spawn([&host, store, reply] {
              LanguageChoice kept = host.language.choice();
              std::optional<std::string> language;
              if (kept != LanguageChoice::System)
                language = std::string(language_choice_code(kept));
              Json write = Json::object();
              for (const auto& [key, value] : host.kept_store.restore(store, language))
                write[key] = value;
              reply(Answer::success(std::move(write)));
            });
            if (!queued) reply(Answer::failure("the settings store is busy"));
          },
  }));
  // After every change of a page's store: the whole store as a JSON text. Answered once the copy
  // is on disk, or with why it is not.
  table.push_back(make_command<PageStore>({
      .name = "keep_store",
      .args = {arg("store", &PageStore::store)},
      .start =
          [&host](const PageStore& args, const CallContext&, Reply reply) {
            Result<StoreItems> items = parse_store_items(args.store);
            if (!items) return reply(Answer::failure(items.error().message));
            bool queued = host.store_writes.spawn([&host, saved = std::move(*items), reply] {
              reply(Answer::of(host.kept_store.save(saved)));
            });
            if (!queued) reply(Answer::failure("the settings store is busy"));
          },
  }));
  return table;
}

}  // namespace twl

#include "app/host.h"
#include "app/island_window_commands.h"
#include "app/media_controller.h"

namespace twl {
namespace {

constexpr auto plain = CommandKind::Plain;
constexpr auto async = CommandKind::Async;

Json u64_pair(std::uint64_t a, std::uint64_t b) {
  return Json::array({a, b});
}

}  // namespace

std::vector<Command> make_command_table(Host& host) {
  std::vector<Command> table;
  table.push_back({"get_network_stats", {}, plain, [&host](const Args&, const CallContext&) {
                     auto totals = read_network_totals(host.state, host.monitors);
                     return Answer::success(u64_pair(totals.received, totals.sent));
                   }});
  // Started on the calling thread and answered from the probe's own thread: its connect wait
  // never holds the window thread, and one thread keeps the answers in the order of the calls.
  table.push_back(
      {"get_network_latency", {}, plain, {}, [&host](const Args&, const CallContext&, Reply reply) {
         bool queued = host.probes.spawn([&host, reply] {
           auto ms = probe_latency(host.monitors, host.endpoints.probe.value);
           reply(ms ? Answer::success(*ms) : Answer::failure("Timeout"));
         });
         if (!queued) reply(Answer::failure("Timeout"));
       }});
  table.push_back({"get_hardware_stats", {}, plain, [&host](const Args&, const CallContext&) {
                     auto stats = read_hardware_stats(host.state, host.monitors);
                     return Answer::success(Json::array(
                         {json_f32(stats.cpu_usage), stats.memory_used, stats.memory_total}));
                   }});
  table.push_back({"get_audio_spectrum", {}, plain, [&host](const Args&, const CallContext&) {
                     Json bars = Json::array();
                     for (float level : host.spectrum.get()) bars.push_back(json_f32(level));
                     return Answer::success(std::move(bars));
                   }});
  // The island shows the spectrum bars (the music view, music playing) or stopped showing them:
  // the host sends them while they show ("audio-spectrum").
  table.push_back({"set_spectrum_shown",
                   {{"shown", ArgType::Boolean}},
                   plain,
                   [&host](const Args& args, const CallContext&) {
                     host.spectrum_pusher.set_shown(args.boolean(0));
                     return Answer::success(nullptr);
                   }});
  // The island listens to its readings, asks for others, or stops: the host sends them on its
  // own timetable ("island-feed").
  table.push_back({"set_island_feed",
                   {{"on", ArgType::Boolean},
                    {"music", ArgType::Boolean},
                    {"notifications", ArgType::Boolean},
                    {"hardware", ArgType::Boolean}},
                   plain,
                   [&host](const Args& args, const CallContext&) {
                     host.island_feed.set(args.boolean(0), {.music = args.boolean(1),
                                                            .notifications = args.boolean(2),
                                                            .hardware = args.boolean(3)});
                     return Answer::success(nullptr);
                   }});
  // A poll that comes while one is still on its way gets that one's answer.
  table.push_back({"fetch_netease_music_info",
                   {},
                   async,
                   [&host](const Args&, const CallContext&) {
                     return fetch_track(*host.media.sessions, host.target_player);
                   },
                   {},
                   true});
  // The network part waits on threads of its own, so that slow services or a cover file on a
  // silent share never hold a worker.
  table.push_back({"get_random_cover_url",
                   {{"songName", ArgType::Text}, {"artistName", ArgType::Text}},
                   async,
                   {},
                   [&host](const Args& args, const CallContext&, Reply reply) {
                     start_cover_url(host.media, host.target_player, cover_services(host.endpoints),
                                     args.text(0), args.text(1), std::move(reply));
                   }});
  table.push_back({"control_system_media",
                   {{"action", ArgType::Text}},
                   async,
                   [&host](const Args& args, const CallContext&) {
                     Answer answer =
                         control_media(*host.media.sessions, host.target_player, args.text(0));
                     // The page shows the play/pause at once; the next read confirms or undoes it.
                     host.island_feed.resend_music();
                     return answer;
                   }});
  table.push_back({"set_target_player",
                   {{"player", ArgType::Text}},
                   plain,
                   [&host](const Args& args, const CallContext&) {
                     host.target_player.set(args.text(0));
                     return Answer::success(nullptr);
                   }});
  table.push_back(
      {"fetch_latest_notification", {}, async, [&host](const Args&, const CallContext&) {
         auto record = fetch_system_notification(host.notifications, host.language.current());
         return Answer::success(record ? notification_record_json(*record) : Json());
       }});
  // Asked by the main panel, which says beside the notification switch when the system refuses.
  table.push_back({"get_notification_access", {}, async, [&host](const Args&, const CallContext&) {
                     return Answer::success(std::string(
                         notification_access_name(read_notification_access(host.notifications))));
                   }});
  table.push_back({"start_island_animation",
                   {{"startWidth", ArgType::Float64},
                    {"startHeight", ArgType::Float64},
                    {"targetWidth", ArgType::Float64},
                    {"targetHeight", ArgType::Float64},
                    {"isPinned", ArgType::Boolean}},
                   async,
                   [&host](const Args& args, const CallContext& context) {
                     return start_island_animation(host, args, context);
                   }});
  table.push_back({"force_window_topmost", {}, plain, [&host](const Args&, const CallContext&) {
                     return force_window_topmost(host);
                   }});
  table.push_back({"is_widget_visible", {}, plain, [&host](const Args&, const CallContext&) {
                     return is_widget_visible(host);
                   }});
  table.push_back(
      {"set_window_bounds",
       {{"x", ArgType::Int32},
        {"y", ArgType::Int32},
        {"width", ArgType::Int32},
        {"height", ArgType::Int32}},
       plain,
       [&host](const Args& args, const CallContext&) { return set_window_bounds(host, args); }});
  // The system's language, not the choice: the pages resolve a "system" choice with it.
  table.push_back({"get_system_language", {}, plain, [&host](const Args&, const CallContext&) {
                     return Answer::success(std::string(language_code(host.language.system())));
                   }});
  // Used at once, saved for the next start off the window thread: a slow configuration folder
  // never holds the pages' other calls. The answer comes once the file holds the choice.
  table.push_back({"set_language",
                   {{"choice", ArgType::Text}},
                   plain,
                   {},
                   [&host](const Args& args, const CallContext&, Reply reply) {
                     std::optional<LanguageChoice> choice = parse_language_choice(args.text(0));
                     if (!choice)
                       return reply(Answer::failure(
                           "invalid args `choice` for `set_language`: expected \"system\", "
                           "\"zh-CN\" or \"en\", got \"" +
                           printable_name(args.text(0)) + "\""));
                     host.language.choose(*choice, [reply](Result<void> saved) {
                       reply(saved ? Answer::success(nullptr)
                                   : Answer::failure("the language is in use but cannot be kept: " +
                                                     saved.error().message));
                     });
                   }});
  // The host's copy of the pages' store (app/kept_store.h), read and written on a thread of its
  // own. At a page's start: its store as a JSON text (null when it cannot be read); answered
  // with the items it writes before reading its settings.
  table.push_back({"restore_store",
                   {{"store", ArgType::Text, false}},
                   plain,
                   {},
                   [&host](const Args& args, const CallContext&, Reply reply) {
                     std::optional<StoreItems> store;
                     if (args.has(0)) {
                       Result<StoreItems> items = parse_store_items(args.text(0));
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
                   }});
  // After every change of a page's store: the whole store as a JSON text. Answered once the copy
  // is on disk, or with why it is not.
  table.push_back({"keep_store",
                   {{"store", ArgType::Text}},
                   plain,
                   {},
                   [&host](const Args& args, const CallContext&, Reply reply) {
                     Result<StoreItems> items = parse_store_items(args.text(0));
                     if (!items) return reply(Answer::failure(items.error().message));
                     bool queued =
                         host.store_writes.spawn([&host, saved = std::move(*items), reply] {
                           reply(Answer::of(host.kept_store.save(saved)));
                         });
                     if (!queued) reply(Answer::failure("the settings store is busy"));
                   }});
  return table;
}

}  // namespace twl

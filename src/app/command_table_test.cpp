#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "app/host.h"
#include "support/fixture_tree.h"
#include "support/loopback_listener.h"
#include "support/test_backends.h"

namespace twl {
namespace {

// Cover searches of the hosts built here go to a closed loopback port, never outside.
struct HostFixture {
  explicit HostFixture(std::function<void(SystemBackends&)> adjust = {}) : host(backends(adjust)) {}

  SystemBackends backends(const std::function<void(SystemBackends&)>& adjust) {
    SystemBackends b = system.backends();
    if (adjust) adjust(b);
    return b;
  }

  test_support::FixtureSystem system;
  Host host;
  Dispatcher dispatcher{make_command_table(host), host.runtime};

  Answer call(std::string_view name, const Json& args) {
    std::promise<Answer> answered;
    auto answer = answered.get_future();
    bool known = dispatcher.dispatch(name, args, CallContext{},
                                     [&](const Answer& a) { answered.set_value(a); });
    EXPECT_TRUE(known) << name;
    return known ? answer.get() : Answer::failure("unknown");
  }
};

// A player that stopped answering on the bus: every call to the session list waits until the
// test releases it, or gives up after a while (so that a caller held by it fails, not hangs).
class StuckSessions final : public MediaSessions {
 public:
  std::vector<MediaSessionEntry> list() override {
    std::unique_lock lock(mutex_);
    ++lists_;
    changed_.notify_all();
    if (!changed_.wait_for(lock, std::chrono::seconds(5), [this] { return released_; }))
      gave_up_ = true;
    return {{"0", "cloudmusic"}};
  }
  bool is_playing(const std::string&) override { return true; }
  Result<MediaProperties> properties(const std::string&) override {
    return MediaProperties{"Song", "Singer"};
  }
  std::optional<Thumbnail> thumbnail(const std::string&) override {
    return ThumbnailAddress{"https://x.example/c.png"};
  }
  void send(const std::string&, MediaControl control) override {
    std::lock_guard lock(mutex_);
    sent_.push_back(control);
  }

  // True once `n` calls wait (or have waited) on the list.
  bool wait_for_lists(int n) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return lists_ >= n; });
  }
  int lists() {
    std::lock_guard lock(mutex_);
    return lists_;
  }
  bool gave_up() {
    std::lock_guard lock(mutex_);
    return gave_up_;
  }
  std::vector<MediaControl> sent() {
    std::lock_guard lock(mutex_);
    return sent_;
  }
  void release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int lists_ = 0;
  bool released_ = false;
  bool gave_up_ = false;
  std::vector<MediaControl> sent_;
};

// The media commands ask a player over the bus, which may never answer: the calling thread (the
// window thread in the program) gets control back at once, and the track poll, which the page
// sends again while one is on its way, asks the player once for both.
TEST(CommandTable, MediaCommandsNeverHoldTheCallersThreadAndPollsShareOneQuestion) {
  auto sessions = std::make_shared<StuckSessions>();
  HostFixture f([&](SystemBackends& b) { b.media.sessions = sessions; });
  std::mutex mutex;
  std::vector<std::pair<std::string, Answer>> answers;
  auto dispatch = [&](std::string name, const Json& args) {
    ASSERT_TRUE(f.dispatcher.dispatch(name, args, CallContext{}, [&, name](const Answer& a) {
      std::lock_guard lock(mutex);
      answers.emplace_back(name, a);
    }));
  };
  dispatch("fetch_netease_music_info", Json::object());
  ASSERT_TRUE(sessions->wait_for_lists(1));
  dispatch("fetch_netease_music_info", Json::object());
  dispatch("control_system_media", Json{{"action", "next"}});
  dispatch("get_random_cover_url", Json{{"songName", "a"}, {"artistName", "b"}});
  // All four are back with the caller while the player is silent, and none has answered.
  EXPECT_FALSE(sessions->gave_up()) << "a media command held the calling thread";
  ASSERT_TRUE(sessions->wait_for_lists(3));
  {
    std::lock_guard lock(mutex);
    EXPECT_TRUE(answers.empty());
  }
  sessions->release();
  for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
       std::chrono::steady_clock::now() < deadline;) {
    {
      std::lock_guard lock(mutex);
      if (answers.size() == 4) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::lock_guard lock(mutex);
  ASSERT_EQ(answers.size(), 4u);
  int tracks = 0;
  for (const auto& [name, answer] : answers) {
    EXPECT_TRUE(answer.ok) << name << " " << answer.value;
    if (name == "fetch_netease_music_info") {
      ++tracks;
      EXPECT_EQ(answer.value, Json::array({"Song", "Singer", true}));
    }
    if (name == "get_random_cover_url") {
      EXPECT_EQ(answer.value, "https://x.example/c.png");
    }
  }
  EXPECT_EQ(tracks, 2);
  // The two polls, the control and the cover's own look: three questions, not four.
  EXPECT_EQ(sessions->lists(), 3);
  EXPECT_EQ(sessions->sent(), std::vector<MediaControl>{MediaControl::Next});
}

TEST(CommandTable, AnswersHaveTheirWireShapes) {
  HostFixture f;
  auto spectrum = f.call("get_audio_spectrum", Json::object());
  ASSERT_TRUE(spectrum.ok);
  ASSERT_EQ(spectrum.value.size(), 5u);
  for (const auto& bar : spectrum.value) EXPECT_TRUE(bar.is_number());

  auto stats = f.call("get_network_stats", Json::object());
  ASSERT_TRUE(stats.value.is_array());
  EXPECT_EQ(stats.value.size(), 2u);

  auto hardware = f.call("get_hardware_stats", Json::object());
  ASSERT_TRUE(hardware.value.is_array());
  EXPECT_EQ(hardware.value.size(), 3u);

  auto animation = f.call("start_island_animation",
                          Json::parse(R"({"startWidth":150,"startHeight":34,"targetWidth":245,
                                          "targetHeight":38,"isPinned":false})"));
  EXPECT_TRUE(animation.ok);
  EXPECT_TRUE(animation.value.is_null());

  EXPECT_EQ(f.call("is_widget_visible", Json::object()).value, false);
  EXPECT_TRUE(f.call("control_system_media", Json{{"action", "dance"}}).value.is_null());
}

// Where notifications are only seen as they are sent (Linux) the host keeps them; Windows reads
// the system's own at each call (winrt_latest_toast_test.cpp).
#ifndef _WIN32
TEST(CommandTable, FetchLatestNotificationAnswersFromTheHostsStore) {
  HostFixture f;
  auto fetch = [&f] {
    return encode_json(f.call("fetch_latest_notification", Json::object()).value);
  };
  EXPECT_EQ(fetch(), "null");  // empty store
  f.host.notifications.store.add({0, "Chat", "chat.desktop", {"old"}});
  EXPECT_EQ(fetch(), "null");  // the baseline
  f.host.notifications.store.add({0, std::nullopt, std::nullopt, {"Hi", "there"}});
  EXPECT_EQ(fetch(), R"({"app_name":"系统通知","title":"Hi","body":"there","aumid":""})");
  EXPECT_EQ(fetch(), "null");
  // The fallback name follows the language chosen since.
  ASSERT_TRUE(f.call("set_language", Json{{"choice", "en"}}).ok);
  f.host.notifications.store.add({0, std::nullopt, std::nullopt, {"Bye"}});
  EXPECT_EQ(fetch(), R"({"app_name":"System notification","title":"Bye","body":"","aumid":""})");
}

// Windows asks the system's listener at each call instead (winrt_latest_toast_stand_in_test.cpp).
TEST(CommandTable, NotificationAccessIsWhatTheMonitorLearnt) {
  HostFixture f;
  for (auto [access, answer] : {std::pair{NotificationAccess::unknown, "unknown"},
                                {NotificationAccess::allowed, "allowed"},
                                {NotificationAccess::refused, "refused"}}) {
    f.host.notifications.access = access;
    EXPECT_EQ(f.call("get_notification_access", Json::object()).value, answer);
  }
}
#endif

// The file work of set_language runs off the calling thread (the window thread in the program):
// a slow configuration folder held every other call of the pages. Choices are used at once, in
// their order, and the file ends with the last one; a save still waiting is replaced by a newer
// choice rather than written again and again.
TEST(CommandTable, SetLanguageKeepsTheFileOffTheCallersThreadAndInOrder) {
  test_support::FixtureTree dir;
  const auto file = dir.path("config/language");
  std::mutex mutex;
  std::condition_variable changed;
  bool open = false, held_too_long = false;
  std::vector<LanguageChoice> written;
  std::vector<std::thread::id> writers;
  auto slow_folder = [&](const std::filesystem::path& path, LanguageChoice choice) {
    std::unique_lock lock(mutex);
    writers.push_back(std::this_thread::get_id());
    changed.notify_all();
    if (!changed.wait_for(lock, std::chrono::seconds(10), [&] { return open; }))
      held_too_long = true;  // the caller waited for this write: it never opened the gate
    written.push_back(choice);
    return write_language_choice(path, choice);
  };
  HostFixture f([&](SystemBackends& b) { b.language = {Language::English, file, slow_folder}; });

  const char* choices[] = {"en", "zh-CN", "system", "en", "zh-CN"};
  std::vector<std::future<Answer>> answers;
  for (const char* choice : choices) {
    auto answered = std::make_shared<std::promise<Answer>>();
    answers.push_back(answered->get_future());
    ASSERT_TRUE(f.dispatcher.dispatch("set_language", Json{{"choice", choice}}, CallContext{},
                                      [answered](const Answer& a) { answered->set_value(a); }));
    if (answers.size() == 1) {
      // The later choices arrive while the first write is held, not before the saver took it.
      std::unique_lock lock(mutex);
      ASSERT_TRUE(
          changed.wait_for(lock, std::chrono::seconds(10), [&] { return !writers.empty(); }));
    }
  }
  // Every call came back while the first write still waits; the language is the last choice.
  EXPECT_EQ(f.host.language.current(), Language::Chinese);
  EXPECT_EQ(f.call("get_system_language", Json::object()).value, "en");
  {
    std::lock_guard lock(mutex);
    open = true;
  }
  changed.notify_all();
  for (auto& answer : answers) {
    Answer a = answer.get();
    EXPECT_TRUE(a.ok) << a.value;
  }
  std::lock_guard lock(mutex);
  EXPECT_FALSE(held_too_long);
  EXPECT_EQ(read_language_choice(file), LanguageChoice::Chinese);
  // The first choice, then the last in place of the three between.
  EXPECT_EQ(written,
            (std::vector<LanguageChoice>{LanguageChoice::English, LanguageChoice::Chinese}));
  for (std::thread::id writer : writers) EXPECT_NE(writer, std::this_thread::get_id());
}

TEST(CommandTable, LanguageCommandsAnswerTheSystemsLanguageAndKeepTheChoice) {
  test_support::FixtureTree dir;
  const auto file = dir.path("config/language");
  HostFixture f([&](SystemBackends& b) { b.language = {Language::English, file}; });
  std::vector<Language> heard;
  f.host.language.set_listener([&](Language language) { heard.push_back(language); });
  EXPECT_EQ(f.host.language.current(), Language::English);

  Answer set = f.call("set_language", Json{{"choice", "zh-CN"}});
  ASSERT_TRUE(set.ok) << set.value;
  EXPECT_TRUE(set.value.is_null());
  EXPECT_EQ(f.host.language.current(), Language::Chinese);
  EXPECT_EQ(heard, std::vector<Language>{Language::Chinese});
  EXPECT_EQ(read_language_choice(file), LanguageChoice::Chinese);
  // The system's language, whatever the choice.
  EXPECT_EQ(f.call("get_system_language", Json::object()).value, "en");

  for (const char* args : {R"({"choice":"fr"})", R"({"choice":"ZH-CN"})", R"({"choice":""})",
                           R"({"choice":1})", R"({})", R"({"choice":null})"}) {
    Answer rejected = f.call("set_language", Json::parse(args));
    EXPECT_FALSE(rejected.ok) << args;
    EXPECT_NE(rejected.value.get<std::string>().find("choice"), std::string::npos)
        << rejected.value;
  }
  EXPECT_EQ(f.host.language.current(), Language::Chinese);
  EXPECT_EQ(heard.size(), 1u);

  // A choice that cannot be kept is used and said.
  dir.write("blocked", "a file where the folder should be");
  HostFixture blocked([&](SystemBackends& b) {
    b.language = {Language::Chinese, dir.path("blocked/language")};
  });
  Answer unsaved = blocked.call("set_language", Json{{"choice", "en"}});
  EXPECT_FALSE(unsaved.ok);
  EXPECT_NE(unsaved.value.get<std::string>().find("cannot be kept"), std::string::npos)
      << unsaved.value;
  EXPECT_EQ(blocked.host.language.current(), Language::English);
  EXPECT_EQ(blocked.call("get_system_language", Json::object()).value, "zh-CN");
}

class OneSession : public MediaSessions {
 public:
  std::vector<MediaSessionEntry> list() override { return {{"only", "CloudMusic"}}; }
  bool is_playing(const std::string&) override { return true; }
  Result<MediaProperties> properties(const std::string&) override {
    return MediaProperties{"Song", "Singer"};
  }
  std::optional<Thumbnail> thumbnail(const std::string&) override { return ThumbnailBytes{"\x01"}; }
  void send(const std::string&, MediaControl control) override { sent.push_back(control); }
  std::vector<MediaControl> sent;
};

TEST(CommandTable, MediaCommandsReachTheSessions) {
  auto sessions = std::make_shared<OneSession>();
  HostFixture f([&](SystemBackends& b) { b.media.sessions = sessions; });
  EXPECT_EQ(f.call("fetch_netease_music_info", Json::object()).value,
            Json::array({"Song", "Singer", true}));
  // The thumbnail answers before any search could leave the machine.
  EXPECT_EQ(f.call("get_random_cover_url", Json{{"songName", "a"}, {"artistName", "b"}}).value,
            "data:image/jpeg;base64,AQ==");
  EXPECT_TRUE(f.call("control_system_media", Json{{"action", "next"}}).value.is_null());
  EXPECT_EQ(sessions->sent, std::vector<MediaControl>{MediaControl::Next});
  f.call("set_target_player", Json{{"player", "spotify"}});
  EXPECT_TRUE(f.call("fetch_netease_music_info", Json::object()).value.is_null());
  f.call("set_target_player", Json{{"player", ""}});  // back to the default
  EXPECT_FALSE(f.call("fetch_netease_music_info", Json::object()).value.is_null());
}

// Sends each connect to the next of `targets` through the real connector: two probes of one host
// meet two different listeners.
class ConnectorByTurn final : public TcpConnector {
 public:
  ConnectorByTurn(std::unique_ptr<TcpConnector> real, std::vector<std::string> targets)
      : real_(std::move(real)), targets_(std::move(targets)) {}
  std::optional<std::chrono::steady_clock::time_point> connect_once(
      const Ipv4Endpoint&, std::chrono::nanoseconds timeout) override {
    const std::size_t turn = next_++;
    if (turn >= targets_.size()) return std::nullopt;
    // The probe's wait shortened: what is checked is the order of the answers, not its length.
    const auto wait = std::min(timeout, std::chrono::nanoseconds(300'000'000));
    if (targets_[turn] == silent) {
      std::this_thread::sleep_for(wait);
      return std::nullopt;
    }
    return real_->connect_once(*parse_ipv4_endpoint(targets_[turn]), wait);
  }

  // An address that drops every connect: the connect waits out its timeout.
  static constexpr std::string_view silent = "silent";

 private:
  std::unique_ptr<TcpConnector> real_;
  std::vector<std::string> targets_;
  std::atomic<std::size_t> next_{0};
};

TEST(CommandTable, ALatencyProbeThatWaitsLeavesTheCallingThreadFree) {
  test_support::LoopbackListener open;
  HostFixture f([&](SystemBackends& b) {
    b.monitors.tcp_connector = std::make_unique<ConnectorByTurn>(
        std::move(b.monitors.tcp_connector),
        std::vector<std::string>{std::string(ConnectorByTurn::silent), open.endpoint()});
  });
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Json> answers;
  auto record = [&](const Answer& a) {
    std::lock_guard lock(mutex);
    answers.push_back(a.value);
    changed.notify_all();
  };
  // Both probes are under way while the calling (window) thread goes on with other calls.
  f.dispatcher.dispatch("get_network_latency", Json::object(), {}, record);
  f.dispatcher.dispatch("get_network_latency", Json::object(), {}, record);
  bool spectrum_answered = false;
  f.dispatcher.dispatch("get_audio_spectrum", Json::object(), {},
                        [&](const Answer& a) { spectrum_answered = a.ok; });
  EXPECT_TRUE(spectrum_answered);
  {
    std::lock_guard lock(mutex);
    EXPECT_TRUE(answers.empty());
  }
  // Answers keep the order of the calls: the dropped connect's "Timeout" first.
  std::unique_lock lock(mutex);
  ASSERT_TRUE(
      changed.wait_for(lock, std::chrono::seconds(10), [&] { return answers.size() == 2; }));
  EXPECT_EQ(answers[0], "Timeout");
  EXPECT_TRUE(answers[1].is_number_unsigned()) << answers[1];
}

TEST(CommandTable, SetTargetPlayerIsStored) {
  HostFixture f;
  EXPECT_TRUE(f.call("set_target_player", Json{{"player", "spotify"}}).ok);
  EXPECT_EQ(f.host.target_player.get(), "spotify");
  EXPECT_FALSE(f.call("set_target_player", Json{{"player", nullptr}}).ok);
  EXPECT_EQ(f.host.target_player.get(), "spotify");
}

TEST(CommandTable, TheStoreCopyTakesWhatThePagesKeepAndGivesItBack) {
  HostFixture f;
  Answer bad = f.call("keep_store", {{"store", "[1]"}});
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(bad.value, "the store is not a JSON object");
  EXPECT_TRUE(f.call("keep_store", {{"store", R"({"twl_theme_mode":"dark","other":"x"})"}}).ok);
  // A store that cannot be read (no `store`) and an empty one both get the copy.
  EXPECT_EQ(f.call("restore_store", Json::object()).value, (Json{{"twl_theme_mode", "dark"}}));
  EXPECT_EQ(f.call("restore_store", {{"store", "{}"}}).value, (Json{{"twl_theme_mode", "dark"}}));
  // Once a page of this run found its store lacking, a later one is given the copy whole.
  EXPECT_EQ(f.call("restore_store", {{"store", R"({"twl_theme_mode":"dark"})"}}).value,
            (Json{{"twl_theme_mode", "dark"}}));
  HostFixture sound;
  EXPECT_TRUE(sound.call("keep_store", {{"store", R"({"twl_theme_mode":"dark"})"}}).ok);
  EXPECT_EQ(sound.call("restore_store", {{"store", R"({"twl_theme_mode":"dark"})"}}).value,
            Json::object());
}

}  // namespace
}  // namespace twl

// The MPRIS sessions against fake players on a private session bus. Run by mpris_test.sh, which
// starts the bus and names the fake player script in TWL_FAKE_MPRIS_PLAYER.
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include "app/media_controller.h"
#include "platform/linux/cover_file.h"
#include "platform/linux/curl_http_client.h"
#include "platform/linux/mpris_media_sessions.h"
#include "support/fixture_tree.h"

// POSIX leaves this declaration to the program. It is handed to the spawned players so that they
// find the same private bus through the environment.
extern char** environ;

namespace twl {
namespace {

using namespace std::chrono_literals;

// Each test starts its own player processes and follows them with its own sessions and target. The
// started names are remembered so that a test can wait for them on the bus, and the process ids so
// that the destructor can end them.
class Players : public ::testing::Test {
 protected:
  ~Players() override {
    // Waiting for each process reaps it and ensures that its bus connection is closed before the
    // next test starts players.
    for (pid_t pid : pids_) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
  }

  // Starts a fake player owning org.mpris.MediaPlayer2.NAME; its controls go to log(NAME).
  void start(const std::string& name, std::vector<std::string> options) {
    // The script receives the name, the log path and then the options, in this order. The
    // environment variable must be set, as a string cannot be built from a null pointer.
    std::vector<std::string> argv = {"/usr/bin/python3", std::getenv("TWL_FAKE_MPRIS_PLAYER"), name,
                                     log(name)};
    argv.insert(argv.end(), options.begin(), options.end());
    spawn(argv);
    // Recorded under the full bus name, which is how wait_for_players compares it with the session
    // handles.
    started_.push_back("org.mpris.MediaPlayer2." + name);
  }

  // One process that owns org.mpris.MediaPlayer2.NAME for each name and never answers a call.
  void start_silent(const std::vector<std::string>& names) {
    std::vector<std::string> argv = {"/usr/bin/python3", std::getenv("TWL_SILENT_BUS_NAME")};
    for (const auto& name : names) {
      argv.push_back("org.mpris.MediaPlayer2." + name);
      started_.push_back(argv.back());
    }
    spawn(argv);
  }

  // Waits until every started player is on the bus; the sessions in bus order.
  std::vector<MediaSessionEntry> wait_for_players() {
    // After 10 s it returns what it has without failing, so a missing player shows up in the
    // assertions of the test that needs it.
    for (auto deadline = std::chrono::steady_clock::now() + 10s;;) {
      auto entries = sessions->list();
      std::size_t seen = 0;
      for (const auto& name : started_) {
        for (const auto& e : entries) seen += e.handle == name;
      }
      if (seen == started_.size() || std::chrono::steady_clock::now() > deadline) return entries;
      std::this_thread::sleep_for(20ms);
    }
  }

  // Calls a method of the player interface on NAME's player, as another program would.
  static void tell(const std::string& name, const char* method) {
    // Uses a bus call of its own and not the sessions under test, so that the status changes from
    // outside, without their knowledge.
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    ASSERT_NE(bus, nullptr);
    // Waits up to 2 s for the reply, so unlike a control sent through the sessions, the player has
    // answered before the test goes on.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, ("org.mpris.MediaPlayer2." + name).c_str(), "/org/mpris/MediaPlayer2",
        "org.mpris.MediaPlayer2.Player", method, nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, 2000,
        nullptr, nullptr);
    EXPECT_NE(reply, nullptr) << name << " " << method;
    if (reply) g_variant_unref(reply);
    g_object_unref(bus);
  }

  std::string log(const std::string& name) const { return files.path(name + ".log").string(); }
  // A log that does not exist reads as empty, so a player that was never steered compares equal to
  // "".
  std::string controls(const std::string& name) const {
    std::ifstream in(log(name));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Controls are sent without waiting for the player: wait for its log to show `expected`.
  std::string wait_controls(const std::string& name, const std::string& expected) {
    // Up to 100 rounds of 20 ms, about 2 s. The last reading is returned even when it differs, so
    // that the caller's assertion shows what did arrive.
    for (int i = 0; i < 100 && controls(name) != expected; ++i) std::this_thread::sleep_for(20ms);
    return controls(name);
  }

  test_support::FixtureTree files;
  std::shared_ptr<MediaSessions> sessions = make_mpris_media_sessions();
  // Shares the sessions above, so covers and tracks come from the same view of the players.
  MediaBackends media{sessions, [] { return make_curl_http_client(); },
                      std::make_shared<BoundedReads>(read_cover_file)};
  TargetPlayer target;

 private:
  // Takes the list by value because the raw pointers refer to its strings, which must live until
  // the call returns. The array has to end with a null pointer.
  void spawn(std::vector<std::string> argv) {
    std::vector<char*> raw;
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, raw[0], nullptr, nullptr, raw.data(), environ), 0);
    // Reached only when the start succeeded, so the destructor never signals an id of 0, which
    // would mean the whole process group.
    pids_.push_back(pid);
  }

  std::vector<pid_t> pids_;
  std::vector<std::string> started_;
};

TEST_F(Players, TheFirstMatchingPlayerInBusOrderIsFollowedAndSteered) {
  start("cloudmusic_a", {"--title", "A", "--artist", "Singer A", "--status", "Paused"});
  start("netease_b", {"--title", "B", "--artist", "Singer B", "--status", "Paused"});
  start("vlc", {"--title", "V", "--status", "Playing"});
  auto entries = wait_for_players();
  // The bus, not the order of the start calls, decides which player comes first, so the test
  // derives the expected winner from the list.
  std::vector<std::string> ours;
  for (const auto& e : entries)
    if (e.handle != "org.mpris.MediaPlayer2.vlc") ours.push_back(e.handle);
  ASSERT_EQ(ours.size(), 2u);
  // "org.mpris.MediaPlayer2." has 23 characters; what follows is the name given to start().
  const std::string first = ours[0].substr(23), second = ours[1].substr(23);

  // The second one plays; the first still wins, and it is paused.
  sessions->send(ours[1], MediaControl::PlayPause);
  // Waits until the control has reached the player; otherwise the next check could run before the
  // second one plays and would prove nothing.
  ASSERT_EQ(wait_controls(second, "PlayPause\n"), "PlayPause\n");
  std::string title = first == "cloudmusic_a" ? "A" : "B";
  EXPECT_EQ(fetch_track(*sessions, target).value, Json::array({title, "Singer " + title, false}));

  // "dance" is no known action and must leave no trace: four actions, three lines in the log.
  for (const char* action : {"next", "dance", "prev", "play_pause"})
    control_media(*sessions, target, action);
  EXPECT_EQ(wait_controls(first, "Next\nPrevious\nPlayPause\n"), "Next\nPrevious\nPlayPause\n");
  EXPECT_EQ(controls(second), "PlayPause\n");
  EXPECT_EQ(controls("vlc"), "");
  EXPECT_EQ(fetch_track(*sessions, target).value, Json::array({title, "Singer " + title, true}));

  // A set target follows the named player instead of the default ones. "vlc" finds it, "VLC" does
  // not, so case matters here.
  target.set("vlc");
  EXPECT_EQ(fetch_track(*sessions, target).value, Json::array({"V", "", true}));
  target.set("VLC");
  EXPECT_TRUE(fetch_track(*sessions, target).value.is_null());
}

// With the target "any" the track gains a fourth element, the player's name. The steps change the
// players' status one at a time and check that track, controls and cover follow the same choice.
TEST_F(Players, AnyPlayerFollowsWhatPlaysAndFallsBackToThePausedOne) {
  target.set("any");
  EXPECT_TRUE(fetch_track(*sessions, target).value.is_null()) << "no player at all";

  start("chromium.instance12345",
        {"--identity", "Chromium", "--title", "Tab song", "--artist", "Web", "--status", "Paused"});
  start("strawberry", {"--desktop-entry", "org.strawberrymusicplayer.strawberry", "--identity", "",
                       "--title", "Album song", "--status", "Stopped"});
  start("mpv.instance7", {"--identity", "", "--status", "Stopped"});  // nothing loaded
  wait_for_players();
  // The paused player is preferred to the two stopped ones and is named by its identity.
  const Json tab = Json::array({"Tab song", "Web", false, "Chromium"});
  EXPECT_EQ(fetch_track(*sessions, target).value, tab) << "only one is paused; none plays";

  tell("strawberry", "Play");
  // An empty identity is passed over in favour of the desktop entry.
  const Json album = Json::array({"Album song", "", true, "org.strawberrymusicplayer.strawberry"});
  EXPECT_EQ(fetch_track(*sessions, target).value, album) << "the one that plays, by its entry";
  for (const char* action : {"next", "prev"}) control_media(*sessions, target, action);
  EXPECT_EQ(wait_controls("strawberry", "Play\nNext\nPrevious\n"), "Play\nNext\nPrevious\n");
  // Run on another thread with a limit, so that a blocked lookup is reported. This player
  // publishes no art URL, so there is no cover.
  auto cover = std::async(std::launch::async, [&] { return thumbnail_data_url(media, target); });
  ASSERT_EQ(cover.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(cover.get(), std::nullopt);

  // Now two players are playing, and the later start decides.
  tell("chromium.instance12345", "Play");
  EXPECT_EQ(fetch_track(*sessions, target).value,
            Json::array({"Tab song", "Web", true, "Chromium"}))
      << "the one that started last";
  tell("chromium.instance12345", "Pause");
  EXPECT_EQ(fetch_track(*sessions, target).value, album) << "the other one still plays";

  tell("strawberry", "Stop");
  EXPECT_EQ(fetch_track(*sessions, target).value, tab) << "stopped: the paused one again";
  control_media(*sessions, target, "play_pause");
  // The first two lines come from the direct calls above; only the last one was sent by
  // control_media.
  EXPECT_EQ(wait_controls("chromium.instance12345", "Play\nPause\nPlayPause\n"),
            "Play\nPause\nPlayPause\n");
  EXPECT_EQ(controls("mpv.instance7"), "");

  // A session with no title yet: its name only, by its bus name when it gives no other.
  tell("chromium.instance12345", "Stop");
  // The chromium player was stopped first, so this is the only one that plays. It has neither
  // title, identity nor desktop entry, which leaves the end of its bus name.
  tell("mpv.instance7", "Play");
  EXPECT_EQ(fetch_track(*sessions, target).value, Json::array({"", "", true, "mpv.instance7"}));
}

TEST_F(Players, TrackAnswersFromWhatThePlayersPublish) {
  // The bus name gives no match for the default target; the desktop entry does. Several artists
  // are joined with a comma and a space.
  start("chromium.instance9", {"--desktop-entry", "NetEase-Cloud-Music", "--title", "T", "--artist",
                               "One", "--artist", "Two"});
  start("spotify", {"--artist", "Nobody"});  // empty title
  start("kugou", {"--title", "K", "--broken-metadata"});
  wait_for_players();

  EXPECT_EQ(fetch_track(*sessions, target).value, Json::array({"T", "One, Two", true}));
  target.set("spotify");
  // An empty title is a valid answer with no track, not an error.
  auto empty = fetch_track(*sessions, target);
  EXPECT_TRUE(empty.ok && empty.value.is_null());
  target.set("kugou");
  // Unreadable metadata is an error whose value carries the message, to be told apart from the
  // null of "no track".
  auto broken = fetch_track(*sessions, target);
  EXPECT_FALSE(broken.ok);
  EXPECT_NE(broken.value.get<std::string>().find("Metadata is not available"), std::string::npos)
      << broken.value;
}

TEST_F(Players, OverlongTextsAreCutBeforeTheyReachThePage) {
  std::string title;
  for (int i = 0; i < 40000; ++i) title += "晴";  // 120,000 bytes, three per character
  start("cloudmusic", {"--title", title, "--artist", std::string(100000, 'a')});
  wait_for_players();
  auto track = fetch_track(*sessions, target).value;
  ASSERT_TRUE(track.is_array()) << track;
  // 8192 / 3 leaves a remainder, so 2730 whole characters fit, which are 8190 bytes. A cut at 8192
  // would split a character and leave invalid UTF-8.
  EXPECT_EQ(track[0], title.substr(0, 8190));  // the last whole character within 8 KiB
  // With one byte per character the cut falls exactly on the limit.
  EXPECT_EQ(track[1], std::string(8192, 'a'));
}

// A player that never answers must not slow down every poll. The ten silent names are timed
// through a first poll, a second one, and one that follows any player.
TEST_F(Players, SilentNamesCostOneTimeOutTogetherAndAreRemembered) {
  std::vector<std::string> silent;
  for (int i = 0; i < 10; ++i) silent.push_back("silent" + std::to_string(i));
  start_silent(silent);
  start("cloudmusic", {"--title", "S", "--artist", "A"});
  wait_for_players();

  // A host that has not met them yet: one call time-out for all ten, not ten in a row.
  auto fresh = make_mpris_media_sessions();
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(fetch_track(*fresh, target).value, Json::array({"S", "A", true}));
  auto first = std::chrono::steady_clock::now() - start;
  // Asked in turn, ten names would take ten time-outs; the limit of three leaves room for one
  // shared time-out on a slow machine.
  EXPECT_LT(first, 3 * mpris_call_timeout) << "the silent names were asked one after another";

  // What they did not say is remembered: the next poll asks none of them again.
  start = std::chrono::steady_clock::now();
  EXPECT_EQ(fetch_track(*fresh, target).value, Json::array({"S", "A", true}));
  // Less than half a time-out proves that no silent name was waited for again.
  EXPECT_LT(std::chrono::steady_clock::now() - start, mpris_call_timeout / 2);

  // Following any player asks each player's status at every poll, but not theirs.
  target.set("any");
  start = std::chrono::steady_clock::now();
  EXPECT_EQ(fetch_track(*fresh, target).value, Json::array({"S", "A", true, "Fake player"}));
  EXPECT_LT(std::chrono::steady_clock::now() - start, mpris_call_timeout / 2);
}

// Each case gets a player that publishes one art URL, and the answer must be a data URL, the
// unchanged web address or nothing. The content decides the type, not the file name: named.jpg is
// answered as a GIF.
TEST_F(Players, CoverFilesAreReadOnlyWhenRegularSmallAndPictures) {
  files.write("cover.jpg", "\xFF\xD8\xFF");
  files.write("cover.png", "\x89PNG\r\n\x1A\n");
  files.write("named.jpg", "GIF89a");  // the name does not decide
  files.write("notes.jpg", "not a picture");
  files.write("empty.jpg", "");
  // The signature comes on top of the maximum, so the file is three bytes too large although it
  // begins like a picture.
  files.write("huge.jpg", "\xFF\xD8\xFF" + std::string(max_cover_file_bytes, 'x'));
  const std::string fifo = files.path("fifo.jpg").string();
  // Opening a pipe for reading normally blocks until a writer comes, and none ever does here.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = files.root();
  struct Case {
    std::string name, art_url;
    std::optional<std::string> answer;
  };
  // Besides plain files the list holds a device without end, a pipe, a folder and a proc file, all
  // refused. A file URL may name no host or localhost; another host is refused even though the
  // path exists here.
  const std::vector<Case> cases = {
      {"p_file", "file://" + folder + "/cover.jpg", "data:image/jpeg;base64,/9j/"},
      {"p_png", "file://" + folder + "/cover.png", "data:image/png;base64,iVBORw0KGgo="},
      {"p_named", "file://" + folder + "/named.jpg", "data:image/gif;base64,R0lGODlh"},
      {"p_notes", "file://" + folder + "/notes.jpg", std::nullopt},
      {"p_environ", "file:///proc/self/environ", std::nullopt},
      {"p_http", "https://img.example/c.png?x=1", "https://img.example/c.png?x=1"},
      {"p_zero", "file:///dev/zero", std::nullopt},
      {"p_fifo", "file://" + fifo, std::nullopt},
      {"p_empty", "file://" + folder + "/empty.jpg", std::nullopt},
      {"p_huge", "file://" + folder + "/huge.jpg", std::nullopt},
      {"p_folder", "file://" + folder, std::nullopt},
      {"p_ftp", "ftp://img.example/c.png", std::nullopt},
      {"p_remote", "file://elsewhere" + folder + "/cover.jpg", std::nullopt},
      {"p_localhost", "file://localhost" + folder + "/cover.jpg", "data:image/jpeg;base64,/9j/"},
  };
  for (const auto& c : cases) start(c.name, {"--title", "x", "--art-url", c.art_url});
  wait_for_players();
  for (const auto& c : cases) {
    // Each player is picked by its own name, so all of them can run at the same time.
    target.set(c.name);
    auto answer = std::async(std::launch::async, [&] { return thumbnail_data_url(media, target); });
    // A reader stuck on the pipe or the endless device is named here by its case.
    ASSERT_EQ(answer.wait_for(5s), std::future_status::ready) << c.name << " blocks the reader";
    EXPECT_EQ(answer.get(), c.answer) << c.name;
  }
}

}  // namespace
}  // namespace twl

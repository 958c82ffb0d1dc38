// The media commands on a stand-in session list, and the cover race with the real HTTP client
// against servers on 127.0.0.1 standing in for the three services.
#include "app/media_controller.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "platform/linux/curl_http_client.h"
#include "support/linux/loopback_http_server.h"

namespace twl {
namespace {

using test_support::LoopbackHttpServer;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// One player as the tests describe it. An Error in `properties` plays a session that is listed but
// cannot be read; an empty `thumbnail`, one without a picture.
struct FakeSession {
  std::string app_id;
  bool playing = false;
  Result<MediaProperties> properties = MediaProperties{};
  std::optional<Thumbnail> thumbnail;
};

// A session list fixed at construction. A handle is the session's index as text, so "1" is the
// second one, and at() throws for a handle that list() did not give out. The reading methods
// change nothing, which lets several workers ask at once; send() appends without a lock and is
// used from one thread.
class FakeSessions : public MediaSessions {
 public:
  explicit FakeSessions(std::vector<FakeSession> sessions) : sessions_(std::move(sessions)) {}
  std::vector<MediaSessionEntry> list() override {
    std::vector<MediaSessionEntry> entries;
    for (std::size_t i = 0; i < sessions_.size(); ++i)
      entries.push_back({std::to_string(i), sessions_[i].app_id});
    return entries;
  }
  bool is_playing(const std::string& h) override { return at(h).playing; }
  Result<MediaProperties> properties(const std::string& h) override { return at(h).properties; }
  std::optional<Thumbnail> thumbnail(const std::string& h) override { return at(h).thumbnail; }
  void send(const std::string& h, MediaControl control) override { sent.emplace_back(h, control); }

  std::vector<std::pair<std::string, MediaControl>> sent;

 private:
  FakeSession& at(const std::string& handle) { return sessions_.at(std::stoul(handle)); }
  std::vector<FakeSession> sessions_;
};

// Passed for the services a test leaves out, so that its answer can be put down to the server it
// does set.
const EndpointSetting unset{"", false};

// `wait`: the lookup's deadline, shortened where a test waits for it to pass.
MediaBackends backends(std::vector<FakeSession> sessions, Clock::duration wait = cover_wait) {
  // There is no reader for local files here: a test whose player publishes one sets `cover_files`
  // itself.
  return {std::make_shared<FakeSessions>(std::move(sessions)),
          [] { return make_curl_http_client(); }, nullptr, wait};
}

TEST(MediaCommands, TrackOfTheTargetSession) {
  TargetPlayer target;
  FakeSessions sessions({{"spotify", true, MediaProperties{"Other", "X"}, {}},
                         {"CloudMusic", false, MediaProperties{"Song", "Singer"}, {}},
                         {"netease", true, MediaProperties{"Second", "Y"}, {}}});
  // The target as constructed takes "CloudMusic", although it is paused and sessions on both sides
  // of it are playing.
  EXPECT_EQ(fetch_track(sessions, target).value, Json::array({"Song", "Singer", false}));

  target.set("spotify");
  EXPECT_EQ(fetch_track(sessions, target).value, Json::array({"Other", "X", true}));
  // A chosen name is matched with its case: "Spotify" does not find "spotify". The missing player
  // is still an ok answer, holding null.
  target.set("Spotify");
  auto none = fetch_track(sessions, target);
  EXPECT_TRUE(none.ok && none.value.is_null());

  // The session is found and only its properties fail, so the error's text must come through
  // unchanged instead of a null.
  FakeSessions broken({{"echo", true, Error{"Timeout was reached (g-io-error-quark 24)"}, {}}});
  target.set("echo");
  auto failed = fetch_track(broken, target);
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.value, "Timeout was reached (g-io-error-quark 24)");
}

TEST(MediaCommands, ControlsReachTheTargetSessionOnly) {
  TargetPlayer target;
  target.set("vlc");
  FakeSessions sessions({{"mpv", true, {}, {}}, {"vlc", false, {}, {}}, {"vlc.two", true, {}, {}}});
  // Six actions and three controls: "PLAY_PAUSE", "pause" and the empty one send nothing, yet all
  // six are answered with null.
  for (const char* action : {"play_pause", "next", "prev", "PLAY_PAUSE", "pause", ""})
    EXPECT_TRUE(control_media(sessions, target, action).value.is_null());
  using Sent = std::vector<std::pair<std::string, MediaControl>>;
  // Handle "1" is the paused "vlc". Neither "mpv" nor "vlc.two" receives anything, though both are
  // playing.
  EXPECT_EQ(sessions.sent, (Sent{{"1", MediaControl::PlayPause},
                                 {"1", MediaControl::Next},
                                 {"1", MediaControl::Previous}}));
  target.set("kugou");
  EXPECT_TRUE(control_media(sessions, target, "next").value.is_null());
  // Still the three from above: with no session to match, even a known action goes nowhere.
  EXPECT_EQ(sessions.sent.size(), 3u);
}

// The three cover services as local servers, given in the order itunes, netease, deezer. The
// referer and the stock picture are plain addresses that no server here answers for; the tests
// look for them in headers and replies.
struct Services {
  LoopbackHttpServer itunes, netease, deezer;
  CoverServices settings() const {
    return {{itunes.base_url(), true},
            {netease.base_url(), true},
            {"https://music.example", true},
            {"http://p1.example/default.jpg", true},
            {deezer.base_url(), true}};
  }
  // The sum over the three servers, for tests that wait until every service has been asked or
  // check that none was.
  std::size_t requests() const {
    return itunes.requests().size() + netease.requests().size() + deezer.requests().size();
  }
};

// The artwork's size is part of its address, so the answer shows the rewrite: 100x100bb becomes
// 300x300bb.
const std::string itunes_body =
    R"({"results":[{"artworkUrl100":"https://a.example/1/100x100bb.jpg"}]})";
// Plain http on purpose: the answer is expected as https with "?param=300y300" added.
const std::string netease_body =
    R"({"result":{"songs":[{"al":{"picUrl":"http://p2.example/n.jpg"}}]}})";
// The address in cover_medium needs no rewriting.
const std::string deezer_body =
    R"({"data":[{"album":{"cover_medium":"https://d.example/m.jpg"}}]})";

TEST(CoverRace, APublishedThumbnailIsAnsweredWithoutAnyRequest) {
  Services services{LoopbackHttpServer({itunes_body}), LoopbackHttpServer({netease_body}),
                    LoopbackHttpServer({deezer_body})};
  TargetPlayer target;
  // Three bytes that are no picture: the system's stream is sent as JPEG without a look at its
  // contents. Bytes 1, 2, 3 split into the 6-bit values 0, 16, 8, 3, which base64 writes as AQID.
  auto bytes = backends({{"cloudmusic", true, {}, ThumbnailBytes{"\x01\x02\x03"}}});
  EXPECT_EQ(cover_url(bytes, target, services.settings(), "", "").value,
            "data:image/jpeg;base64,AQID");
  auto address = backends({{"cloudmusic", true, {}, ThumbnailAddress{"https://x.example/c.png"}}});
  EXPECT_EQ(cover_url(address, target, services.settings(), "", "").value,
            "https://x.example/c.png");
  // Counted after both lookups, each of which would have left a request behind had it gone on to
  // the searches.
  EXPECT_EQ(services.requests(), 0u);
}

TEST(CoverRace, TheFirstAnswerWinsAndTheRequestsAreAsTheServicesExpect) {
  // The 1500 ms hold on two of the servers leaves the race to netease, so the expected answer does
  // not depend on timing.
  Services services{LoopbackHttpServer({itunes_body, 1500ms}), LoopbackHttpServer({netease_body}),
                    LoopbackHttpServer({deezer_body, 1500ms})};
  TargetPlayer target;
  // With no sessions the player has no cover to offer, and the lookup goes straight to the
  // searches.
  auto answer = cover_url(backends({}), target, services.settings(), "Hello World", "Ad");
  EXPECT_EQ(answer.value, "https://p2.example/n.jpg?param=300y300");

  // The slower two have their requests, even if the answer came first.
  for (auto deadline = Clock::now() + 2s; services.requests() < 3 && Clock::now() < deadline;)
    std::this_thread::sleep_for(10ms);
  auto itunes = services.itunes.requests(), netease = services.netease.requests(),
       deezer = services.deezer.requests();
  // These stop the test on a wrong count, since the checks below read element 0 of each list.
  ASSERT_EQ(itunes.size(), 1u);
  ASSERT_EQ(netease.size(), 1u);
  ASSERT_EQ(deezer.size(), 1u);
  // In a query string a space is sent as %20; in netease's form body below it is a plus sign.
  EXPECT_TRUE(itunes[0].starts_with("GET /search?term=Hello%20World%20Ad&media=music&limit=1 "))
      << itunes[0];
  EXPECT_TRUE(netease[0].starts_with("POST /api/search/get/web ")) << netease[0];
  EXPECT_TRUE(netease[0].ends_with("\r\n\r\ns=Hello+World+Ad&type=1&limit=1&offset=0"));
  for (const char* header :
       {"Referer: https://music.example\r\n", "Content-Type: application/x-www-form-urlencoded\r\n",
        "User-Agent: Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like "
        "Gecko) Chrome/125.0.0.0 Safari/537.36\r\n"}) {
    EXPECT_NE(netease[0].find(header), std::string::npos) << header;
  }
  // The quotes around title and artist are escaped as %22, while the colons after track and artist
  // stay as they are.
  EXPECT_TRUE(
      deezer[0].starts_with("GET /search?q=track:%22Hello%20World%22%20artist:%22Ad%22&limit=1 "))
      << deezer[0];
  EXPECT_NE(deezer[0].find("User-Agent: Mozilla/5.0 "), std::string::npos);
  // The browser's name goes to netease and deezer, not to itunes.
  EXPECT_EQ(itunes[0].find("User-Agent: Mozilla"), std::string::npos);
}

TEST(CoverRace, EachServiceAloneWithItsRewrites) {
  LoopbackHttpServer itunes({itunes_body}), netease({netease_body}),
      deezer({R"({"data":[{"album":{"cover_big":"https://d.example/big.jpg"}}]})"}),
      itunes_empty({R"({"results":[{"artworkUrl100":""}]})"});
  // Settings with one service in use: 0 is itunes, 1 netease and anything else deezer. The referer
  // and stock picture stay set in all three cases.
  auto only = [](int which, const LoopbackHttpServer& server) {
    CoverServices s{unset,
                    unset,
                    {"https://music.example", true},
                    {"http://p1.example/default.jpg", true},
                    unset};
    (which == 0 ? s.itunes : which == 1 ? s.netease : s.deezer) = {server.base_url(), true};
    return s;
  };
  TargetPlayer target;
  auto none = backends({});
  EXPECT_EQ(cover_url(none, target, only(0, itunes), "a", "b").value,
            "https://a.example/1/300x300bb.jpg");
  EXPECT_EQ(cover_url(none, target, only(1, netease), "a", "b").value,
            "https://p2.example/n.jpg?param=300y300");
  // This reply has no cover_medium at all, so cover_big is taken. An empty cover_medium is another
  // matter: the next test expects no answer from it.
  EXPECT_EQ(cover_url(none, target, only(2, deezer), "a", "b").value, "https://d.example/big.jpg");
  EXPECT_EQ(cover_url(none, target, only(0, itunes_empty), "a", "b").value, "");  // sent as is
}

TEST(CoverRace, NothingUsableGivesThePlaceholderAtTheDeadline) {
  // Garbage larger than any answer, the stock picture, an empty cover_medium beside a valid
  // cover_big, all sent at once (a wrong reading of them would answer well before the deadline);
  // then three services that never finish their answers.
  struct Round {
    // In the order itunes, netease, deezer, as Services takes them.
    std::array<LoopbackHttpServer::Reply, 3> replies;
    Clock::duration wait;
  };
  // In the first reply 5u << 20 is 5 × 1,048,576 = 5,242,880 bytes of filler; the flag set in the
  // second round leaves a reply unfinished. That round can use a short wait because nothing usable
  // ever arrives in it.
  const std::vector<Round> rounds = {
      {{{{"", 0ms, 5u << 20},
         {R"({"result":{"songs":[{"al":{"picUrl":"http://p1.example/default.jpg"}}]}})"},
         {R"({"data":[{"album":{"cover_medium":"","cover_big":"https://d.example/b.jpg"}}]})"}}},
       1s},
      {{{{"", 0ms, 0, true}, {"", 0ms, 0, true}, {"", 0ms, 0, true}}}, 200ms},
  };
  for (const auto& [replies, wait] : rounds) {
    Services services{LoopbackHttpServer(replies[0]), LoopbackHttpServer(replies[1]),
                      LoopbackHttpServer(replies[2])};
    TargetPlayer target;
    auto start = Clock::now();
    auto answer = cover_url(backends({}, wait), target, services.settings(), "a", "b");
    auto waited = Clock::now() - start;
    EXPECT_EQ(answer.value, placeholder_cover_url());
    // The lower bound shows that no reply was taken for an answer: the first round must last at
    // least 980 ms, the second 180 ms. The 20 ms are slack for timing.
    EXPECT_GE(waited, wait - 20ms);
    EXPECT_LT(waited, wait + 3s);  // a hang, not a speed figure
    // All three were asked, so the placeholder stands for three useless replies and not for a
    // service left out.
    EXPECT_EQ(services.requests(), 3u);
  }
}

// Enough to be recognised as a PNG, since the first bytes decide; it is not a picture that could
// be shown.
const std::string png_bytes = std::string("\x89PNG\r\n\x1A\n", 8) + "IHDR";

TEST(PlayerCover, AnHttpPictureIsFetchedAndSentAsADataUrlOrTheSearchesTakeOver) {
  // `failed` and `moved` carry the same good bytes as `png`, so their status alone must rule them
  // out. `text` is the reverse: a 200 whose body is no picture.
  LoopbackHttpServer png({png_bytes, 0ms, 0, false, "200 OK", "image/png"}),
      text({"<html>not found</html>", 0ms, 0, false, "200 OK", "text/html"}),
      failed({png_bytes, 0ms, 0, false, "500 Internal Server Error", "image/png"}),
      moved({png_bytes, 0ms, 0, false, "302 Found", "image/png",
             "Location: http://127.0.0.1:9/c.png\r\n"}),
      itunes({itunes_body});
  CoverServices only_itunes{{itunes.base_url(), true}, unset, unset, unset, unset};
  struct Case {
    const LoopbackHttpServer& server;
    std::string answer;
  };
  const std::vector<Case> cases = {
      {png, "data:image/png;base64," + base64_encode(png_bytes)},
      {text, "https://a.example/1/300x300bb.jpg"},  // no picture: the searches answer
      {failed, "https://a.example/1/300x300bb.jpg"},
      {moved, "https://a.example/1/300x300bb.jpg"},
  };
  TargetPlayer target;
  for (const auto& c : cases) {
    auto player = backends({{"cloudmusic",
                             true,
                             {},
                             ThumbnailAddress{"HTTP://" + c.server.base_url().substr(7) + "/c"}}});
    EXPECT_EQ(cover_url(player, target, only_itunes, "a", "b").value, c.answer);
    // One request for each player's picture: neither the error nor the redirect makes the client
    // ask that server again.
    EXPECT_EQ(c.server.requests().size(), 1u);
  }
}

// A reader that blocks until released, standing in for a file on a share that went silent.
struct StuckFiles {
  std::mutex mutex;
  std::condition_variable released_changed;
  bool released = false;
  // How many reads have begun, not how many have ended; it is raised before the wait.
  int reads = 0;
  std::optional<std::string> read(const std::string&) {
    std::unique_lock lock(mutex);
    ++reads;
    // The condition is checked before sleeping, so a read that begins after release() returns at
    // once. The last lookup of the test below needs that.
    released_changed.wait(lock, [this] { return released; });
    return png_bytes;
  }
  void release() {
    std::lock_guard lock(mutex);
    released = true;
    released_changed.notify_all();
  }
};

TEST(PlayerCover, AFileThatNeverReadsHoldsNoWorkerAndIsGivenUpAtTheDeadline) {
  // Shared with the reader function, because a read may still be blocked in it after the lookups
  // have given up.
  auto stuck = std::make_shared<StuckFiles>();
  LoopbackHttpServer itunes({itunes_body});
  CoverServices only_itunes{{itunes.base_url(), true}, unset, unset, unset, unset};
  // The 200 ms bound the file first and then the searches anew, so every lookup gets past the
  // stuck file quickly.
  auto player = backends({{"cloudmusic", true, {}, ThumbnailFile{"/mnt/gone/cover.jpg"}}}, 200ms);
  player.cover_files = std::make_shared<BoundedReads>(
      [stuck](const std::string& path) { return stuck->read(path); });
  TargetPlayer target;

  // Each track change asks again; the one read in flight is joined, not repeated, and every
  // lookup answers from the searches once the file's time is up.
  AsyncRuntime runtime(4);
  std::mutex mutex;
  std::condition_variable answered_changed;
  std::vector<std::string> answers;
  // Six lookups on four workers: were a worker held for as long as its file, the last two would
  // have to wait for a free one.
  for (int i = 0; i < 6; ++i)
    runtime.spawn([&] {
      start_cover_url(player, target, only_itunes, "a", "b", [&](const Answer& answer) {
        std::lock_guard lock(mutex);
        answers.push_back(answer.value.get<std::string>());
        answered_changed.notify_all();
      });
    });
  {
    std::unique_lock lock(mutex);
    // The 10 s only end a hang; the lookups should need little more than the file's 200 ms.
    ASSERT_TRUE(answered_changed.wait_for(lock, 10s, [&] { return answers.size() == 6; }));
  }
  for (const auto& answer : answers) EXPECT_EQ(answer, "https://a.example/1/300x300bb.jpg");
  // Six lookups, one read. Giving up at the deadline does not end it, so it still counts as in
  // flight although every lookup has been answered.
  EXPECT_EQ(stuck->reads, 1);
  EXPECT_EQ(player.cover_files->in_flight(), 1u);

  // Once the file answers, the next lookup sends it.
  stuck->release();
  // Waits up to 100 × 10 ms = 1 s for the released read to leave, so that the lookup below starts
  // a fresh one instead of joining it.
  for (int i = 0; i < 100 && player.cover_files->in_flight() > 0; ++i)
    std::this_thread::sleep_for(10ms);
  EXPECT_EQ(cover_url(player, target, only_itunes, "a", "b").value,
            "data:image/png;base64," + base64_encode(png_bytes));
}

// As many lookups as the runtime has workers. If each kept its worker until the services answered,
// the animation command could not run before they were released, and the test would time out.
TEST(CoverRace, FourSlowLookupsLeaveTheWorkersFree) {
  // The services hold their answers until the animation has answered.
  Services services{LoopbackHttpServer({.body = itunes_body, .held = true}),
                    LoopbackHttpServer({.body = netease_body, .held = true}),
                    LoopbackHttpServer({.body = deezer_body, .held = true})};
  auto none = backends({});
  TargetPlayer target;
  AsyncRuntime runtime(4);
  // The cover command is given as `start`, which passes the reply on and returns; the animation as
  // `run`, which returns its answer directly.
  Dispatcher dispatcher(
      {make_command({.name = "get_random_cover_url",
                     .kind = CommandKind::Async,
                     .start =
                         [&](NoArgs, const CallContext&, Reply reply) {
                           start_cover_url(none, target, services.settings(), "a", "b",
                                           std::move(reply));
                         }}),
       make_command({.name = "start_island_animation",
                     .kind = CommandKind::Async,
                     .run = [](NoArgs, const CallContext&) { return Answer::success(nullptr); }})},
      runtime);
  std::mutex mutex;
  std::condition_variable changed;
  // -1 means that the animation has not answered yet; 0 cannot serve for that, as it is the result
  // hoped for.
  int covers = 0, covers_before_animation = -1;
  for (int i = 0; i < 4; ++i)
    dispatcher.dispatch("get_random_cover_url", Json::object(), {}, [&](const Answer&) {
      std::lock_guard lock(mutex);
      ++covers;
      changed.notify_all();
    });
  // Every lookup is under way (its requests have arrived) before the animation is asked for.
  for (auto deadline = Clock::now() + 5s; services.requests() < 12 && Clock::now() < deadline;)
    std::this_thread::sleep_for(10ms);
  // Four lookups times three services. With fewer, the animation might be asked for before all the
  // lookups are under way, and its answer would prove little.
  ASSERT_EQ(services.requests(), 12u);
  // Notes how many covers had been answered at the moment the animation's reply came, under the
  // mutex that guards the count.
  dispatcher.dispatch("start_island_animation", Json::object(), {}, [&](const Answer&) {
    std::lock_guard lock(mutex);
    covers_before_animation = covers;
    changed.notify_all();
  });
  std::unique_lock lock(mutex);
  ASSERT_TRUE(changed.wait_for(lock, 10s, [&] { return covers_before_animation >= 0; }));
  EXPECT_EQ(covers_before_animation, 0);
  // The replies set off by release() take this mutex, so it is not held while the servers let go.
  lock.unlock();
  for (auto* server : {&services.itunes, &services.netease, &services.deezer}) server->release();
  lock.lock();
  ASSERT_TRUE(changed.wait_for(lock, 10s, [&] { return covers == 4; }));
}

TEST(CoverRace, AClientThatCannotBeMadeFailsTheCommand) {
  // No session, so the lookup reaches the searches, where making the client fails. That must come
  // back as a failed command with the client's own text, not as the placeholder picture.
  MediaBackends broken{std::make_shared<FakeSessions>(std::vector<FakeSession>{}),
                       [] { return HttpClientResult(Error{"no TLS library"}); }};
  TargetPlayer target;
  CoverServices services{unset, unset, unset, unset, unset};
  auto answer = cover_url(broken, target, services, "a", "b");
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.value, "no TLS library");
}

}  // namespace
}  // namespace twl

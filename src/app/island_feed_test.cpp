/*
 * Runs the feed's real thread on a short tick against scripted readers, and compares the exact
 * JSON text of the events it emits. Events reach the recording sink on whichever thread emits
 * them, while the test waits on a condition or sleeps a few ticks to show that nothing comes. Each
 * test declares the emitter, the sink and the readers' data before the feed, so the feed's
 * destructor joins its thread while they still exist.
 */
#include "app/island_feed.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/protocol.h"

namespace twl {
namespace {

using namespace std::chrono_literals;

constexpr auto tick = 20ms;

// The feed's events as text, waited for with a deadline far beyond the tick.
class Sent {
 public:
  explicit Sent(EventEmitter& events) {
    events.set_sink([this](const std::string& name, const std::string& payload) {
      std::lock_guard lock(mutex_);
      // An event of another name keeps that name in front, so it matches no expected payload but
      // still counts in size().
      seen_.push_back(name == "island-feed" ? payload : name + " " + payload);
      arrived_.notify_all();
    });
  }
  bool wait_for(const std::string& payload, int times = 1) {
    std::unique_lock lock(mutex_);
    // The count runs from the start of the test, not from this call: after one earlier match,
    // times = 2 waits for one more.
    return arrived_.wait_for(lock, 5s, [&] { return count_locked(payload) >= times; });
  }
  int count(const std::string& payload) {
    std::lock_guard lock(mutex_);
    return count_locked(payload);
  }
  std::size_t size() {
    std::lock_guard lock(mutex_);
    return seen_.size();
  }

 private:
  // Needs mutex_ held. The wait's predicate runs under that lock, so calling count() there would
  // lock it twice.
  int count_locked(const std::string& payload) {
    int n = 0;
    for (const auto& s : seen_) n += s == payload;
    return n;
  }
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<std::string> seen_;
};

// Readers answering at once from scripted values the test changes as it goes.
struct Scripted {
  std::mutex mutex;
  std::uint64_t received = 100;
  Json track = Json::array({"晴天", "周杰伦", true});
  Json notification;
  std::optional<std::uint64_t> latency = 20;

  IslandFeed::Readers readers() {
    IslandFeed::Readers r;
    r.network = [this] {
      std::lock_guard lock(mutex);
      return Json::array({received, 7});
    };
    r.hardware = [] { return Json::array({12, 1, 4}); };
    r.player = [] { return std::string("netease"); };
    r.music = [this](IslandFeed::Done<Json> done) {
      std::unique_lock lock(mutex);
      Json answer = track;
      lock.unlock();
      // Answered with the script's lock released, because done takes the feed's lock and may run
      // on into the sink.
      done(answer);
    };
    r.notification = [this](IslandFeed::Done<Json> done) {
      std::unique_lock lock(mutex);
      // Hands the record over once and leaves null behind. The feed does not compare records, so
      // one left in place would be sent at every read.
      Json record = std::exchange(notification, Json());
      lock.unlock();
      done(record);
    };
    r.latency = [this](IslandFeed::Done<std::uint64_t> done) {
      std::unique_lock lock(mutex);
      auto ms = latency;
      lock.unlock();
      done(ms);
    };
    return r;
  }
};

TEST(IslandFeed, SendsTheTotalsEveryTickAndOtherAnswersWhenNew) {
  EventEmitter events;
  Sent sent(events);
  Scripted host;
  IslandFeed feed(host.readers(), events, tick);
  std::this_thread::sleep_for(3 * tick);
  EXPECT_EQ(sent.size(), 0u) << "nothing before the island listens";

  feed.set(true, {.music = true, .notifications = true, .hardware = false});
  // These readers answer on the feed's thread, so by the eighth totals event the first tick's
  // track and latency are already recorded.
  ASSERT_TRUE(sent.wait_for(R"({"net":[100,7]})", 8));
  EXPECT_EQ(sent.count(R"({"music":["晴天","周杰伦",true]})"), 1) << "the same track, sent once";
  EXPECT_EQ(sent.count(R"({"latency":20})"), 1);
  EXPECT_EQ(sent.count(R"({"notification":null})"), 0) << "no notification, nothing sent";

  {
    std::lock_guard lock(host.mutex);
    host.received = 200;
    host.track = Json::array({"晴天", "周杰伦", false});
    host.notification = Json::object({{"title", "t"}});
  }
  ASSERT_TRUE(sent.wait_for(R"({"music":["晴天","周杰伦",false]})"));
  ASSERT_TRUE(sent.wait_for(R"({"notification":{"title":"t"}})"));
  ASSERT_TRUE(sent.wait_for(R"({"net":[200,7]})"));

  // Asked for the hardware too: from the next tick.
  feed.set(true, {.music = true, .notifications = true, .hardware = true});
  ASSERT_TRUE(sent.wait_for(R"({"net":[200,7],"hardware":[12,1,4]})"));

  // Stopped, then listening again: a new start sends everything once more.
  feed.set(false, {});
  // set(false) does not wait for a tick under way, which may still emit; the pause lets that event
  // land before the size is taken.
  std::this_thread::sleep_for(2 * tick);
  std::size_t stopped_at = sent.size();
  std::this_thread::sleep_for(4 * tick);
  EXPECT_EQ(sent.size(), stopped_at) << "nothing while the island does not listen";
  feed.set(true, {.music = true});
  // The track is unchanged since the stop. It comes a second time because going from off to on
  // makes the feed forget what it sent.
  ASSERT_TRUE(sent.wait_for(R"({"music":["晴天","周杰伦",false]})", 2));
  ASSERT_TRUE(sent.wait_for(R"({"latency":20})", 2));

  feed.stop();
  // No pause is needed here: stop() has joined the thread on which these readers answer.
  std::size_t ended_at = sent.size();
  std::this_thread::sleep_for(4 * tick);
  EXPECT_EQ(sent.size(), ended_at);
}

TEST(IslandFeed, ASlowReadHoldsNeitherTheTicksNorItsNextTurn) {
  EventEmitter events;
  Sent sent(events);
  Scripted host;
  IslandFeed::Readers readers = host.readers();
  std::atomic<int> music_reads = 0;
  IslandFeed::Done<Json> pending;
  std::mutex pending_mutex;
  readers.music = [&](IslandFeed::Done<Json> done) {
    ++music_reads;
    std::lock_guard lock(pending_mutex);
    pending = std::move(done);  // answered only when the test says so
  };
  IslandFeed feed(readers, events, tick);
  feed.set(true, {.music = true});
  ASSERT_TRUE(sent.wait_for(R"({"net":[100,7]})", 10));
  EXPECT_EQ(music_reads, 1) << "a read on its way is not started again";
  {
    std::lock_guard lock(pending_mutex);
    // Runs the feed's callback on the test's thread with pending_mutex held. The feed releases its
    // own lock before calling a reader, so the two locks cannot block each other. A null Json is
    // still an answer and is sent, unlike an empty optional.
    pending(Json());
  }
  ASSERT_TRUE(sent.wait_for(R"({"music":null})"));
  int before = sent.count(R"({"net":[100,7]})");
  // The answer cleared the busy mark, so four more ticks give the next music read time to start.
  ASSERT_TRUE(sent.wait_for(R"({"net":[100,7]})", before + 4));
  EXPECT_GE(music_reads, 2);
  feed.stop();
}

}  // namespace
}  // namespace twl

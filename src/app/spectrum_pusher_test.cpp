/*
 * Runs a pusher with its real thread and checks which events leave the emitter while the bars are
 * shown, hidden, shown again and stopped. SentLevels collects the events as the emitter's sink.
 * Where an event is expected the test waits for a count; where none is, it has to sleep for
 * several push periods.
 */
#include "app/spectrum_pusher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace twl {
namespace {

using namespace std::chrono_literals;

// The events the pusher emits, waited for with a deadline far beyond the push period.
class SentLevels {
 public:
  // The sink holds this and is called on the pusher's thread, so the collector must outlive the
  // pusher; the test declares it first.
  explicit SentLevels(EventEmitter& events) {
    events.set_sink([this](const std::string& name, const std::string& payload) {
      std::lock_guard lock(mutex_);
      seen_.push_back(name + " " + payload);
      arrived_.notify_all();
    });
  }
  bool wait_for_count(std::size_t n) {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, 5s, [&] { return seen_.size() >= n; });
  }
  // Returns a copy, because the pusher's thread may append while the test reads.
  std::vector<std::string> all() {
    std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<std::string> seen_;
};

TEST(SpectrumPusher, SendsWhileShownOnlyWhatMoves) {
  SpectrumLevels levels;
  EventEmitter events;
  SentLevels sent(events);
  SpectrumPusher pusher(levels, events);

  std::this_thread::sleep_for(3 * spectrum_push_period);
  EXPECT_TRUE(sent.all().empty()) << "nothing before the bars show";

  pusher.set_shown(true);
  ASSERT_TRUE(sent.wait_for_count(1));
  EXPECT_EQ(sent.all().at(0), "audio-spectrum [0.35,0.35,0.35,0.35,0.35]");

  std::this_thread::sleep_for(4 * spectrum_push_period);
  EXPECT_EQ(sent.all().size(), 1u) << "bars that stand still send nothing";

  levels.set({0.5f, 0.35f, 0.35f, 0.35f, 0.9f});
  ASSERT_TRUE(sent.wait_for_count(2));
  EXPECT_EQ(sent.all().at(1), "audio-spectrum [0.5,0.35,0.35,0.35,0.9]");

  pusher.set_shown(false);
  levels.set({0.8f, 0.8f, 0.8f, 0.8f, 0.8f});
  std::this_thread::sleep_for(4 * spectrum_push_period);
  EXPECT_EQ(sent.all().size(), 2u) << "nothing while the bars are hidden";

  // Shown again: the page starts from its resting bars, so the levels go at once.
  levels.set({0.5f, 0.35f, 0.35f, 0.35f, 0.9f});
  // These levels equal the last ones sent, so only the reset on a new show brings the third event.
  pusher.set_shown(true);
  ASSERT_TRUE(sent.wait_for_count(3));
  EXPECT_EQ(sent.all().at(2), "audio-spectrum [0.5,0.35,0.35,0.35,0.9]");

  pusher.stop();
  levels.set({0.8f, 0.8f, 0.8f, 0.8f, 0.8f});
  std::this_thread::sleep_for(3 * spectrum_push_period);
  EXPECT_EQ(sent.all().size(), 3u) << "nothing after the stop";
}

}  // namespace
}  // namespace twl

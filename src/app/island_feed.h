#pragma once
// Sends the island its readings as "island-feed" host events, on the timetable of
// core/island_feed.h, while the island asks for them: the page polls nothing. A thread of its own
// keeps the ticks; the slow reads (the track, the notification, the latency probe) run elsewhere
// and send what they found as soon as it is new, so a slow player never holds the speed.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "core/event_emitter.h"
#include "core/island_feed.h"
#include "core/json.h"

namespace twl {

class IslandFeed {
 public:
  template <typename T>
  using Done = std::function<void(std::optional<T>)>;
  struct Readers {
    std::function<Json()> network;   // [received, sent]
    std::function<Json()> hardware;  // [cpu, used, total]
    std::function<std::string()> player;
    // Each starts a read that answers `done` once, from any thread, with nothing on a failure.
    // A read is not started again before it answered.
    std::function<void(Done<Json>)> music;
    std::function<void(Done<Json>)> notification;  // a record, or null when there is none
    std::function<void(Done<std::uint64_t>)> latency;
  };

  IslandFeed(Readers readers, EventEmitter& events,
             std::chrono::nanoseconds tick = island_feed_tick)
      : readers_(std::move(readers)), events_(events), tick_(tick) {}
  ~IslandFeed();
  IslandFeed(const IslandFeed&) = delete;
  IslandFeed& operator=(const IslandFeed&) = delete;

  // The island starts or stops listening, or asks for other readings. A start reads and sends
  // everything at once and then keeps the timetable; the thread starts the first time.
  void set(bool on, IslandFeedWants wants);
  // The next track answer is sent even when unchanged (after a media control).
  void resend_music() {
    std::lock_guard lock(mutex_);
    changes_.forget_music();
  }
  // Ends the thread; nothing is sent after.
  void stop();

 private:
  void run();
  void tick(std::uint64_t n, const IslandFeedWants& wants);
  void send(const char* member, Json value);

  const Readers readers_;
  EventEmitter& events_;
  const std::chrono::nanoseconds tick_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool on_ = false;
  bool stopping_ = false;
  std::uint64_t starts_ = 0;
  IslandFeedWants wants_;
  IslandFeedChanges changes_;
  bool music_busy_ = false;
  bool notification_busy_ = false;
  bool latency_busy_ = false;
  std::thread thread_;
};

}  // namespace twl

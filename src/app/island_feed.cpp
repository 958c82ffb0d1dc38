#include "app/island_feed.h"

#include <system_error>

#include "core/event_names.h"

namespace twl {

IslandFeed::~IslandFeed() {
  stop();
}

void IslandFeed::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void IslandFeed::set(bool on, IslandFeedWants wants) {
  {
    std::lock_guard lock(mutex_);
    bool starting = on && !on_;
    // Asked for the track again: the current one goes at the next read, changed or not.
    if (on && wants.music && !wants_.music) changes_.forget_music();
    on_ = on;
    wants_ = wants;
    if (starting) {
      ++starts_;
      changes_.forget();
    }
    if (on && !stopping_ && !thread_.joinable()) {
      try {
        thread_ = std::thread([this] { run(); });
      } catch (const std::system_error&) {
        // Without a thread the island shows no readings, as with a host that cannot answer.
      }
    }
  }
  changed_.notify_all();
}

void IslandFeed::run() {
  std::unique_lock lock(mutex_);
  std::uint64_t starts_seen = 0;
  std::uint64_t n = 0;
  auto next = std::chrono::steady_clock::now();
  while (!stopping_) {
    if (!on_) {
      changed_.wait(lock, [this] { return on_ || stopping_; });
      continue;
    }
    // A start begins a new timetable: everything is read at once.
    if (starts_ != starts_seen) {
      starts_seen = starts_;
      n = 0;
      next = std::chrono::steady_clock::now();
    }
    IslandFeedWants wants = wants_;
    lock.unlock();
    tick(n++, wants);
    lock.lock();
    // Ticks keep their pace whatever a tick took; one that came too late is not made up.
    next += tick_;
    auto now = std::chrono::steady_clock::now();
    if (next < now) next = now;
    std::uint64_t seen = starts_;
    changed_.wait_until(lock, next, [&] { return stopping_ || !on_ || starts_ != seen; });
  }
}

void IslandFeed::tick(std::uint64_t n, const IslandFeedWants& wants) {
  IslandFeedDue due = island_feed_due(n, wants);
  Json payload = Json::object();
  payload["net"] = readers_.network();
  if (due.hardware) payload["hardware"] = readers_.hardware();
  std::unique_lock lock(mutex_);
  if (stopping_ || !on_) return;
  lock.unlock();
  events_.emit(event_names::island_feed, payload);
  lock.lock();

  if (due.music && !music_busy_) {
    music_busy_ = true;
    lock.unlock();
    readers_.music([this](std::optional<Json> answer) {
      std::string player = readers_.player();
      std::unique_lock done(mutex_);
      music_busy_ = false;
      if (!answer || !changes_.music_is_new(*answer, player)) return;
      done.unlock();
      send("music", std::move(*answer));
    });
    lock.lock();
  }
  if (due.notification && !notification_busy_) {
    notification_busy_ = true;
    lock.unlock();
    readers_.notification([this](std::optional<Json> record) {
      {
        std::lock_guard done(mutex_);
        notification_busy_ = false;
      }
      // Each record is read once: one that came is always new.
      if (record && !record->is_null()) send("notification", std::move(*record));
    });
    lock.lock();
  }
  if (due.latency && !latency_busy_) {
    latency_busy_ = true;
    lock.unlock();
    readers_.latency([this](std::optional<std::uint64_t> ms) {
      std::unique_lock done(mutex_);
      latency_busy_ = false;
      if (!changes_.latency_is_new(ms)) return;
      done.unlock();
      send("latency", ms ? Json(*ms) : Json());
    });
    lock.lock();
  }
}

void IslandFeed::send(const char* member, Json value) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_ || !on_) return;
  }
  Json payload = Json::object();
  payload[member] = std::move(value);
  events_.emit(event_names::island_feed, payload);
}

}  // namespace twl

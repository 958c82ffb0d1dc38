/*
 * Decides which readings fall due at a tick, and whether a track or latency answer differs enough
 * from the last one to be sent.
 */
#include "core/island_feed.h"

#include "core/protocol.h"

namespace twl {

IslandFeedDue island_feed_due(std::uint64_t tick, const IslandFeedWants& wants) {
  IslandFeedDue due;
  due.hardware = wants.hardware;
  // With periods of 2, 3 and 6 ticks, music falls on 0, 2, 4, notifications on 0, 3, 6, and all
  // meet again at tick 6.
  due.music = wants.music && tick % feed_music_ticks == 0;
  due.notification = wants.notifications && tick % feed_notification_ticks == 0;
  due.latency = tick % feed_latency_ticks == 0;
  return due;
}

bool IslandFeedChanges::music_is_new(const Json& answer, const std::string& player) {
  // The player is part of the key, so a change of player counts as new even when the answer is the
  // same.
  std::string key = player + '\n' + encode_json(answer);
  if (music_ == key) return false;
  music_ = std::move(key);
  return true;
}

bool IslandFeedChanges::latency_is_new(std::optional<std::uint64_t> ms) {
  if (!ms) {
    // Resetting to Unknown makes the first answer after a failure go out, whether good or slow.
    latency_ = Latency::Unknown;
    return true;
  }
  // 149 ms is Good and 150 ms is Slow; a move from 20 to 90 ms sends nothing.
  Latency now = *ms < good_latency_ms ? Latency::Good : Latency::Slow;
  if (now == latency_) return false;
  latency_ = now;
  return true;
}

void IslandFeedChanges::forget() {
  music_.reset();
  latency_ = Latency::Unknown;
}

}  // namespace twl

#pragma once
// The island's readings as the host sends them, on one timetable: every tick the speed totals
// (and the hardware figures when asked for), and on some ticks a reading of the track, the
// latest notification or the latency, which reach the page only when they say something new.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "core/json.h"

namespace twl {

inline constexpr std::chrono::milliseconds island_feed_tick{800};
// Each reading every so many ticks, so that what a person sees keeps its pace: a new track
// within 2 s, a notification within 2.5 s, the latency dot within 5.5 s (sent as soon as read).
inline constexpr std::uint64_t feed_music_ticks = 2;
inline constexpr std::uint64_t feed_notification_ticks = 3;
inline constexpr std::uint64_t feed_latency_ticks = 6;
// An answer under this many milliseconds is a good latency; the page draws the rest as slow.
inline constexpr std::uint64_t good_latency_ms = 150;

// What the island asks for beyond the speed totals and the latency, which it always shows.
struct IslandFeedWants {
  bool music = false;
  bool notifications = false;
  bool hardware = false;
  bool operator==(const IslandFeedWants&) const = default;
};

struct IslandFeedDue {
  bool hardware = false;
  bool music = false;
  bool notification = false;
  bool latency = false;
};

// What is read at tick `tick` (0 for the first one, which reads everything asked for).
IslandFeedDue island_feed_due(std::uint64_t tick, const IslandFeedWants& wants);

// Remembers what the page was last sent, so that an answer that did not change is not sent.
class IslandFeedChanges {
 public:
  // The track answer (with the player followed, whose name the page shows when nothing plays).
  bool music_is_new(const Json& answer, const std::string& player);
  // A failed probe is always sent: the page forgives a failure only for a while after high
  // traffic, so each one counts. Answers are sent when they change between good and slow.
  bool latency_is_new(std::optional<std::uint64_t> ms);
  // The page starts again from nothing: everything is sent once more.
  void forget();
  // The page guessed the track's state ahead of the player (a play/pause it sent): the next
  // answer is sent even when it is the last one, so a player that ignored the command is shown.
  void forget_music() { music_.reset(); }

 private:
  std::optional<std::string> music_;
  enum class Latency { Unknown, Good, Slow };
  Latency latency_ = Latency::Unknown;
};

}  // namespace twl

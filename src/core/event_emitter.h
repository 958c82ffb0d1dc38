#pragma once
// Host events to the pages. Any thread may emit; the shell decides how the text reaches the
// pages (it hops to its own thread).
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "core/json.h"

namespace twl {

class EventEmitter {
 public:
  // Receives the event name and the payload already written as JSON text.
  using Sink = std::function<void(const std::string& event, const std::string& payload_json)>;

  void set_sink(Sink sink);
  // Failures of the sink are ignored, as event sends are never checked.
  void emit(std::string_view event, const Json& payload);

 private:
  std::mutex mutex_;
  Sink sink_;
};

Json island_resize_payload(double target_width, double target_height);
Json system_event_payload(std::string text);
Json battery_event_payload(std::string_view state, std::uint8_t percent);

}  // namespace twl

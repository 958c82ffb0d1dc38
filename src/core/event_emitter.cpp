/*
 * Hands each event, with its payload written as JSON text, to one replaceable sink, and builds the
 * payloads of three host events.
 */
#include "core/event_emitter.h"

#include "core/protocol.h"

namespace twl {

void EventEmitter::set_sink(Sink sink) {
  std::lock_guard lock(mutex_);
  sink_ = std::move(sink);
}

void EventEmitter::emit(std::string_view event, const Json& payload) {
  // Encoded before locking, so threads wait for each other only during the sink call. The sink
  // must not call emit or set_sink on this emitter: the mutex is not recursive.
  std::string text = encode_json(payload);
  std::lock_guard lock(mutex_);
  if (!sink_) return;
  try {
    sink_(std::string(event), text);
  } catch (...) {
  }
}

Json island_resize_payload(double target_width, double target_height) {
  return Json::array({json_f64(target_width), json_f64(target_height)});
}

Json system_event_payload(std::string text) {
  return Json(std::move(text));
}

Json battery_event_payload(std::string_view state, std::uint8_t percent) {
  Json payload = Json::object();
  payload["state"] = std::string(state);
  payload["percent"] = percent;
  return payload;
}

}  // namespace twl

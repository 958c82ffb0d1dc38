/*
 * Sorts a page's text into an invoke, an emit or a rejection with its reason. parse_envelope()
 * checks the JSON, then the object, then `kind`, then the name, and the first failure decides the
 * text.
 */
#include "core/bridge_envelope.h"

#include "core/protocol.h"

namespace twl {
namespace {

EnvelopeRejection rejection(std::string_view reason) {
  return {"malformed message: " + std::string(reason)};
}

// The member, or null when the message has none.
Json take(Json& message, const char* key) {
  // Moves the member out, leaving a moved-from value in the message, so each key is taken once.
  auto it = message.find(key);
  return it == message.end() ? Json(nullptr) : std::move(*it);
}

}  // namespace

Envelope parse_envelope(std::string_view text) {
  Result<Json> parsed = parse_args(text);
  if (!parsed) return rejection(parsed.error().message);
  Json message = std::move(parsed).value();
  if (!message.is_object()) return rejection("not an object");
  Json kind = take(message, "kind");
  // A `kind` that is not a string simply compares unequal and falls through to the last rejection.
  if (kind == "invoke") {
    Json name = take(message, "name");
    if (!name.is_string()) return rejection("`name` must be a string");
    return InvokeEnvelope{name.get<std::string>(), take(message, "args")};
  }
  if (kind == "emit") {
    Json event = take(message, "event");
    if (!event.is_string()) return rejection("`event` must be a string");
    return EmitEnvelope{event.get<std::string>(), take(message, "payload")};
  }
  return rejection("`kind` must be \"invoke\" or \"emit\"");
}

}  // namespace twl

/*
 * Turns the page's posted text into an id and an envelope, and builds the JSON texts sent back.
 * Unusable input raises no error: the part concerned is left empty.
 */
#include "platform/windows/webview2/bridge_messages.h"

namespace twl::wv2 {

PostedRequest read_posted_request(std::string_view posted) {
  PostedRequest request;
  Result<Json> parsed = parse_args(posted);
  if (!parsed || !parsed->is_object()) return request;
  const Json& outer = *parsed;
  // Ids the bridge makes are counters from 1; anything else cannot be answered.
  auto id = outer.find("id");
  // Negative numbers, fractions and strings are not unsigned, so they give no id; the upper bound
  // keeps the cast to a signed id in range.
  if (id != outer.end() && id->is_number_unsigned() && id->get<std::uint64_t>() <= INT64_MAX)
    request.id = static_cast<std::int64_t>(id->get<std::uint64_t>());
  auto message = outer.find("message");
  if (message != outer.end() && message->is_string()) request.text = message->get<std::string>();
  return request;
}

std::string answer_message(std::optional<std::int64_t> id, const Answer& answer) {
  Json envelope = Json::object();
  envelope["id"] = id ? Json(*id) : Json(nullptr);
  envelope["ok"] = answer.ok;
  envelope[answer.ok ? "value" : "error"] = answer.value;
  return encode_json(envelope);
}

std::string event_message(const std::string& event, const std::string& payload_json) {
  // The payload is pasted in unparsed, so it must be valid JSON; only the name is escaped here.
  return "{\"event\":" + encode_json(Json(event)) + ",\"payload\":" + payload_json + "}";
}

}  // namespace twl::wv2

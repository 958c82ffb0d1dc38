#pragma once
// The texts the bridge script and the host exchange over the engine's message channel.
//   page -> host: {"id": N, "message": "<the bridge envelope as text>"}
//   host -> page: {"id": N, "ok": true, "value": ...} or {"id": N, "ok": false, "error": "..."}
//                 {"event": "name", "payload": ...} for window.__TWL_DELIVER__
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/protocol.h"

namespace twl::wv2 {

struct PostedRequest {
  std::optional<std::int64_t> id;   // nothing when the page sent no usable id
  std::optional<std::string> text;  // the envelope; nothing when absent or not text
};

PostedRequest read_posted_request(std::string_view posted);

// The answer to request `id` (null when it had none).
std::string answer_message(std::optional<std::int64_t> id, const Answer& answer);

// A host or page event; `payload_json` is already JSON text.
std::string event_message(const std::string& event, const std::string& payload_json);

}  // namespace twl::wv2

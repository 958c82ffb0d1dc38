#include "core/handover.h"

#include "core/json.h"
#include "core/protocol.h"

namespace twl {

std::string encode_handover(const HandOver& handover) {
  Json message = Json::object();
  message["args"] = handover.args;
  message["cwd"] = handover.cwd;
  return encode_json(message);
}

std::optional<HandOver> decode_handover(std::string_view text) {
  if (text.size() > max_handover_bytes) return std::nullopt;
  Result<Json> parsed = parse_args(text);
  if (!parsed) return std::nullopt;
  const Json& message = *parsed;
  // Exactly an array of strings and a string: the JSON library would iterate a lone string or
  // an object's values just as well.
  if (!message.is_object()) return std::nullopt;
  auto args = message.find("args");
  auto cwd = message.find("cwd");
  if (args == message.end() || !args->is_array() || cwd == message.end() || !cwd->is_string())
    return std::nullopt;
  HandOver handover;
  for (const auto& arg : *args) {
    if (!arg.is_string()) return std::nullopt;
    handover.args.push_back(arg.get<std::string>());
  }
  handover.cwd = cwd->get<std::string>();
  return handover;
}

}  // namespace twl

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
  try {
    Json message = parse_args(text);
    HandOver handover;
    for (const auto& arg : message.at("args")) handover.args.push_back(arg.get<std::string>());
    handover.cwd = message.at("cwd").get<std::string>();
    return handover;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace twl

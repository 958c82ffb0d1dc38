#pragma once
// One JSON type for the whole host: insertion-ordered, because answer objects and event
// payloads are written with their members in a fixed order.
#include <nlohmann/json.hpp>

namespace twl {
using Json = nlohmann::ordered_json;
}  // namespace twl

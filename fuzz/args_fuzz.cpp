// Any bytes as a call's argument text: parse, convert against every argument type, encode.
// Nothing may crash, hang or throw out of the protocol layer.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <variant>

#include "core/protocol.h"

namespace {
// Feeds the input through the parser, converts the result against ever longer prefixes of this
// table, and encodes whatever was converted. The order matters for that: the four required
// arguments come first and the two optional ones last.
const twl::ArgSpec kSpecs[] = {{"x", twl::ArgType::Int32},
                               {"w", twl::ArgType::Float64},
                               {"on", twl::ArgType::Boolean},
                               {"name", twl::ArgType::Text},
                               {"items", twl::ArgType::Array, false},
                               {"label", twl::ArgType::Text, false}};
}

// Rejected text or a failed conversion is a normal outcome and ends quietly. No exception is
// caught here, so one that escapes the protocol code stops the fuzzer as a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  twl::Result<twl::Json> parsed = twl::parse_args(text);
  if (!parsed) return 0;
  const twl::Json& args = *parsed;
  // Runs from no specs up to all six. {"x":1} can convert with one spec but not with two, where w
  // is missing.
  for (std::size_t n = 0; n <= std::size(kSpecs); ++n) {
    auto converted = twl::convert_args("fuzz", std::span(kSpecs, n), args);
    if (converted.ok()) {
      twl::Json echoed = twl::Json::array();
      for (const auto& value : converted->values)
        std::visit(
            [&](const auto& v) {
              // An optional argument that was not given holds monostate, which is echoed as null
              // to keep its place in the array.
              if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>)
                echoed.push_back(nullptr);
              else
                echoed.push_back(v);
            },
            value);
      (void)twl::encode_json(echoed);
    }
  }
  // Kept apart from the loop so that {"w":1.5} still reaches both number writers, although without
  // x no prefix containing w converts.
  if (args.is_object())
    if (auto it = args.find("w"); it != args.end() && it->is_number_float()) {
      (void)twl::encode_json(twl::json_f64(it->get<double>()));
      (void)twl::encode_json(twl::json_f32(static_cast<float>(it->get<double>())));
    }
  (void)twl::encode_json(args);
  return 0;
}

// Any bytes as a page's message: the envelope is parsed or rejected, never thrown out of, and
// the names it carries are shown without control characters and within their bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "core/bridge_envelope.h"
#include "core/dispatcher.h"
#include "core/protocol.h"

namespace {

void check_printable(std::string_view name) {
  std::string shown = twl::unknown_command_text(name);
  for (unsigned char c : shown)
    if (c < 0x20 || c == 0x7f) std::abort();
  // Each shown character is at most six bytes ("\u009b"), plus the words around it.
  if (shown.size() > 6 * twl::max_shown_name_chars + 64) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  twl::Envelope envelope = twl::parse_envelope(text);
  if (auto* invoke = std::get_if<twl::InvokeEnvelope>(&envelope)) {
    check_printable(invoke->name);
    (void)twl::check_args_shape(invoke->name, invoke->args);
    (void)twl::encode_json(invoke->args);
  } else if (auto* emit = std::get_if<twl::EmitEnvelope>(&envelope)) {
    (void)twl::encode_json(twl::Json(emit->event));
    (void)twl::encode_json(emit->payload);
  } else if (std::get<twl::EnvelopeRejection>(envelope).text.empty()) {
    std::abort();
  }
  check_printable(text);  // the raw bytes as a name, too
  return 0;
}

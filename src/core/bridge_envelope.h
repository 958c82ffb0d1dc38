#pragma once
// The envelope of a page's message to the host, as the bridge script writes it:
//   {"kind":"invoke","name":NAME,"args":ARGS}   a command or a shell facility
//   {"kind":"emit","event":NAME,"payload":ANY}  a page event
// Any script in a page can post any text, so everything else is answered with a rejection.
#include <string>
#include <string_view>
#include <variant>

#include "core/json.h"

namespace twl {

struct InvokeEnvelope {
  std::string name;
  Json args;  // as sent, null when absent: the command or facility checks its own arguments
};

struct EmitEnvelope {
  std::string event;
  Json payload;  // null when absent
};

struct EnvelopeRejection {
  std::string text;  // "malformed message: ..."
};

using Envelope = std::variant<InvokeEnvelope, EmitEnvelope, EnvelopeRejection>;

// Never throws; members the envelope does not name are ignored.
Envelope parse_envelope(std::string_view text);

}  // namespace twl

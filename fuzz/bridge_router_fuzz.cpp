// Any bytes as a page's message, through the router: every message is answered exactly once,
// a failure is always text, a facility runs only with arguments of the types it declares, and
// a delivered page event carries its payload as JSON that reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/shell_facilities.h"
#include "core/bridge_router.h"

namespace {

// Every converted value has the declared type; an optional one may be missing.
void check_conforms(const twl::Args& args, const std::vector<twl::ArgSpec>& specs) {
  if (!specs.empty() && args.values.size() != specs.size()) std::abort();
  for (std::size_t i = 0; i < args.values.size(); ++i) {
    if (!args.has(i)) {
      if (specs[i].required) std::abort();
      continue;
    }
    const auto& v = args.values[i];
    bool ok = false;
    switch (specs[i].type) {
      case twl::ArgType::Int32:
        ok = std::holds_alternative<std::int32_t>(v);
        break;
      case twl::ArgType::Float64:
        ok = std::holds_alternative<double>(v);
        break;
      case twl::ArgType::Boolean:
        ok = std::holds_alternative<bool>(v);
        break;
      case twl::ArgType::Text:
        ok = std::holds_alternative<std::string>(v);
        break;
      case twl::ArgType::Array:
        ok = std::holds_alternative<twl::Json>(v) && std::get<twl::Json>(v).is_array();
        break;
    }
    if (!ok) std::abort();
  }
}

struct Rig {
  twl::AsyncRuntime runtime{1};
  twl::Dispatcher commands{
      {{"add",
        {{"n", twl::ArgType::Int32}, {"label", twl::ArgType::Text, false}},
        twl::CommandKind::Plain,
        [](const twl::Args& args, const twl::CallContext&) {
          return twl::Answer::success(static_cast<std::int64_t>(args.int32(0)) + 1);
        }}},
      runtime};
  twl::BridgeRouter router{commands, facilities(),
                           [](const std::string&, const std::string& payload) {
                             // The payload must read back as JSON.
                             try {
                               (void)twl::Json::parse(payload);
                             } catch (...) {
                               std::abort();
                             }
                           }};

  // The real facilities' names and arguments, with a runner that checks what it was given.
  static std::vector<twl::Facility> facilities() {
    std::vector<twl::Facility> table;
    for (auto& spec : twl::shell_facility_specs())
      table.push_back({spec.name, spec.args,
                       [specs = spec.args](const twl::Args& args, const twl::CallContext&,
                                           twl::Dispatcher::Reply reply) {
                         check_conforms(args, specs);
                         reply(twl::Answer::success());
                       }});
    return table;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Rig rig;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (bool from_bundle : {true, false}) {
    int answers = 0;
    rig.router.route({"main", from_bundle, text}, [&answers](const twl::Answer& answer) {
      ++answers;
      if (!answer.ok && !answer.value.is_string()) std::abort();
      (void)twl::encode_json(answer.value);
    });
    if (answers != 1) std::abort();
  }
  return 0;
}

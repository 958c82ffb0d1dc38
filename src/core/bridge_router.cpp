/*
 * Takes a page's message through a chain of checks to the one place that handles it. Messages from
 * outside the bundle and non-text ones are turned away before parsing; then events go to deliver_,
 * and calls go to the dispatcher first and to the facilities second.
 */
#include "core/bridge_router.h"

#include <variant>

#include "core/bridge_envelope.h"

namespace twl {

BridgeRouter::BridgeRouter(const Dispatcher& commands, std::vector<Facility> facilities,
                           Deliver deliver)
    : commands_(commands), facilities_(std::move(facilities)), deliver_(std::move(deliver)) {}

// The first of two equal names wins. The pointer stays valid because the list is not changed after
// construction.
const Facility* BridgeRouter::find(std::string_view name) const {
  for (const auto& facility : facilities_)
    if (facility.name == name) return &facility;
  return nullptr;
}

void BridgeRouter::route(const PageMessage& message, Reply reply) const {
  // Only the bundle's own pages speak to the host.
  if (!message.from_bundle) return reply(Answer::failure("not allowed"));
  // The bridge script posts text; a page script may post anything.
  if (!message.text) return reply(Answer::failure("malformed message: not text"));

  Envelope envelope = parse_envelope(*message.text);
  if (auto* rejected = std::get_if<EnvelopeRejection>(&envelope))
    return reply(Answer::failure(std::move(rejected->text)));
  if (auto* emit = std::get_if<EmitEnvelope>(&envelope)) {
    deliver_(emit->event, encode_json(emit->payload));
    return reply(Answer::success());
  }
  const auto& [name, args] = std::get<InvokeEnvelope>(envelope);
  CallContext context{std::string(message.window_label)};
  // Not moved into the call: when the dispatcher does not know the name, the lines below still
  // need `reply`. A command hides a facility of the same name.
  if (commands_.dispatch(name, args, context, reply)) return;
  const Facility* facility = find(name);
  if (!facility) return reply(Answer::failure(unknown_command_text(name)));
  Result<Args> converted = convert_args(facility->name, facility->args, args);
  if (!converted) return reply(Answer::failure(converted.error().message));
  facility->run(*converted, context, std::move(reply));
}

}  // namespace twl

/*
 * Builds one JSON object from the command table, the facility specs and the constant lists of
 * event and window names. Commands and facilities share one rendering of arguments, so both
 * describe them alike. Each list keeps the order of its source.
 */
#include "core/contract.h"

#include "core/event_names.h"
#include "core/window_labels.h"

namespace twl {
namespace {

Json args_json(const std::vector<ArgSpec>& specs) {
  Json args = Json::array();
  for (const auto& spec : specs)
    args.push_back(
        {{"key", spec.key}, {"type", arg_type_name(spec.type)}, {"required", spec.required}});
  return args;
}

template <typename Names>
Json names_json(const Names& names) {
  // Starting from an array makes an empty list print as [], where a default Json would print null.
  Json list = Json::array();
  for (auto name : names) list.push_back(name);
  return list;
}

}  // namespace

Json contract_json(const std::vector<Command>& commands, std::span<const FacilitySpec> facilities) {
  Json contract = Json::object();
  Json& listed = contract["commands"] = Json::array();
  // Any kind other than Plain is listed as "async".
  for (const auto& command : commands)
    listed.push_back({{"name", command.name},
                      {"args", args_json(command.args)},
                      {"kind", command.kind == CommandKind::Plain ? "plain" : "async"}});
  Json& declared = contract["facilities"] = Json::array();
  for (const auto& spec : facilities)
    declared.push_back({{"name", spec.name}, {"args", args_json(spec.args)}});
  contract["hostEvents"] = names_json(event_names::host_events);
  contract["pageEvents"] = names_json(event_names::page_events);
  contract["windows"] = names_json(window_labels::all);
  return contract;
}

}  // namespace twl

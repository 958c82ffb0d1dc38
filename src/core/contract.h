#pragma once
// The host/page contract as one JSON document: every command (name, argument keys and types,
// plain or async), every shell facility, every host event, every page event and the windows.
// `twl-invoke --list` prints it; a test holds the pages' host module and the browser tests'
// stand-in host against it.
#include <span>
#include <string_view>
#include <vector>

#include "core/dispatcher.h"
#include "core/json.h"

namespace twl {

// A shell facility's name and arguments, as the contract lists them.
struct FacilitySpec {
  std::string_view name;
  std::vector<ArgSpec> args;
};

Json contract_json(const std::vector<Command>& commands, std::span<const FacilitySpec> facilities);

}  // namespace twl

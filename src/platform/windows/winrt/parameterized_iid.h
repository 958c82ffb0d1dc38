#pragma once
// The interface id of an instance of a generic Windows Runtime interface (an async operation or
// a vector view of some type): a name-based (version 5, SHA-1) UUID of the instance's type
// signature in the runtime's own namespace.
#include <guiddef.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/windows/com/guid.h"

namespace twl {

// "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" in small letters, as signatures spell an id.
std::string guid_signature(const GUID& guid);
// A runtime class argument: "rc(Name;{default interface id})".
std::string class_signature(std::string_view class_name, const GUID& default_interface);
// "pinterface({generic id};argument)".
std::string generic_signature(const GUID& generic_interface, std::string_view argument);

// Nothing when the system's SHA-1 cannot be used.
std::optional<GUID> parameterized_iid(std::string_view signature);

// The generic interfaces we instantiate.
inline constexpr GUID async_operation_generic = com::guid("9FC2B0BB-E446-44E2-AA61-9CAB8F636AF2");
inline constexpr GUID async_operation_handler_generic =
    com::guid("FCDCF02C-E5D8-4478-915A-4D90B74B83A5");
inline constexpr GUID vector_view_generic = com::guid("BBE1FA4C-B0E3-4583-BAEF-1F1B2E483E56");

}  // namespace twl

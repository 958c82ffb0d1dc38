#pragma once
// The interface id of an instance of a generic Windows Runtime interface (an async operation or
// a vector view of some type): a name-based (version 5, SHA-1) UUID of the instance's type
// signature in the runtime's own namespace.
#include <guiddef.h>

#include <optional>
#include <string>
#include <string_view>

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
inline constexpr GUID async_operation_generic = {
    0x9fc2b0bb, 0xe446, 0x44e2, {0xaa, 0x61, 0x9c, 0xab, 0x8f, 0x63, 0x6a, 0xf2}};
inline constexpr GUID async_operation_handler_generic = {
    0xfcdcf02c, 0xe5d8, 0x4478, {0x91, 0x5a, 0x4d, 0x90, 0xb7, 0x4b, 0x83, 0xa5}};
inline constexpr GUID vector_view_generic = {
    0xbbe1fa4c, 0xb0e3, 0x4583, {0xba, 0xef, 0x1f, 0x1b, 0x2e, 0x48, 0x3e, 0x56}};

}  // namespace twl

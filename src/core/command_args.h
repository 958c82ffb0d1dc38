#pragma once
// A command's arguments as one struct of its own: each field names the key the page writes and
// the member it fills, and the type the page must send follows from the member's type
// (std::int32_t, double, bool, std::string, Json for an array; std::optional of one of them for
// a key that may be absent or null). The converter checks the keys as before; the struct is
// filled once from what it converted, so no command reads its arguments by position.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "core/protocol.h"

namespace twl {

// The arguments of a command that declares none.
struct NoArgs {};

template <typename Fields>
struct ArgField {
  ArgSpec spec;
  std::function<void(Fields&, ArgValue&&)> fill;
};

// A struct's fields in the order the contract lists them.
template <typename Fields>
using ArgFields = std::vector<ArgField<Fields>>;

namespace arg_detail {

template <typename T>
struct Optional : std::false_type {};
template <typename T>
struct Optional<std::optional<T>> : std::true_type {
  using Value = T;
};

template <typename T>
constexpr ArgType type_of() {
  if constexpr (std::is_same_v<T, std::int32_t>)
    return ArgType::Int32;
  else if constexpr (std::is_same_v<T, double>)
    return ArgType::Float64;
  else if constexpr (std::is_same_v<T, bool>)
    return ArgType::Boolean;
  else if constexpr (std::is_same_v<T, std::string>)
    return ArgType::Text;
  else if constexpr (std::is_same_v<T, Json>)
    return ArgType::Array;
  else
    static_assert(!sizeof(T), "an argument is std::int32_t, double, bool, std::string or Json");
}

}  // namespace arg_detail

// The field `key` fills `member`.
template <typename Fields, typename Member>
ArgField<Fields> arg(std::string_view key, Member Fields::*member) {
  if constexpr (arg_detail::Optional<Member>::value) {
    using Value = typename arg_detail::Optional<Member>::Value;
    return {{key, arg_detail::type_of<Value>(), false}, [member](Fields& into, ArgValue&& value) {
              if (auto* given = std::get_if<Value>(&value)) into.*member = std::move(*given);
            }};
  } else {
    return {{key, arg_detail::type_of<Member>()}, [member](Fields& into, ArgValue&& value) {
              into.*member = std::get<Member>(std::move(value));
            }};
  }
}

// What the converter checks the page's object against.
template <typename Fields>
std::vector<ArgSpec> arg_specs(const ArgFields<Fields>& fields) {
  std::vector<ArgSpec> specs;
  specs.reserve(fields.size());
  for (const auto& field : fields) specs.push_back(field.spec);
  return specs;
}

// The struct filled from arguments the converter produced for `arg_specs(fields)`.
template <typename Fields>
Fields decode_args(const ArgFields<Fields>& fields, Args args) {
  Fields decoded{};
  for (std::size_t i = 0; i < fields.size(); ++i)
    fields[i].fill(decoded, std::move(args.values.at(i)));
  return decoded;
}

}  // namespace twl

#pragma once
// Argument conversion and answer encoding of the page-to-host commands.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/json.h"
#include "core/result.h"

namespace twl {

// Array: a JSON array as it is; its items are the caller's to check.
enum class ArgType { Int32, Float64, Boolean, Text, Array };

struct ArgSpec {
  std::string_view key;
  ArgType type;
  // An optional key may be absent or null; it then converts to no value.
  bool required = true;
};

// The name of a type as the contract lists it ("int32", "float64", "boolean", "text", "array").
std::string_view arg_type_name(ArgType type);

using ArgValue = std::variant<std::monostate, std::int32_t, double, bool, std::string, Json>;

// Converted arguments, in the order the command declares them.
struct Args {
  std::vector<ArgValue> values;

  std::int32_t int32(std::size_t i) const { return std::get<std::int32_t>(values.at(i)); }
  double float64(std::size_t i) const { return std::get<double>(values.at(i)); }
  bool boolean(std::size_t i) const { return std::get<bool>(values.at(i)); }
  const std::string& text(std::size_t i) const { return std::get<std::string>(values.at(i)); }
  const Json& array(std::size_t i) const { return std::get<Json>(values.at(i)); }
  // False for an optional key that was absent or null.
  bool has(std::size_t i) const { return !std::holds_alternative<std::monostate>(values.at(i)); }
};

// Parses a call's argument text. Nesting deeper than `max_depth` is refused before parsing,
// since the JSON library recurses on nested values. Fails with a short reason and the byte where
// reading stopped.
inline constexpr int max_args_depth = 64;
Result<Json> parse_args(std::string_view text, int max_depth = max_args_depth);

// Arguments are an object, or null for none; anything else is rejected, whether or not the
// command declares keys.
Result<void> check_args_shape(std::string_view command, const Json& args);

// Reads the declared keys in declaration order; the first failure rejects the call with
// "invalid args `KEY` for `NAME`: expected TYPE, found WHAT". Undeclared keys are ignored.
// `args` null counts as an empty object.
Result<Args> convert_args(std::string_view command, std::span<const ArgSpec> specs,
                          const Json& args);

// Answer values. Floats are written in the shortest form that reads back to the same value of
// their own width; NaN and infinities become null.
Json json_f32(float value);
Json json_f64(double value);

struct Answer {
  bool ok = true;
  Json value;  // success: any JSON value; failure: a string

  static Answer success(Json value = nullptr) { return {true, std::move(value)}; }
  static Answer failure(std::string text) { return {false, Json(std::move(text))}; }
  // An operation's outcome as the page reads it: null on success, else the reason's text.
  static Answer of(const Result<void>& outcome) {
    return outcome ? success() : failure(outcome.error().message);
  }
};

// Serialises an answer's value. Never throws: text that is not valid UTF-8 is replaced.
std::string encode_json(const Json& value);

}  // namespace twl

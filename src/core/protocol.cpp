/*
 * Reads command arguments from JSON text and writes answers back as JSON. `parse_args` limits
 * nesting and parses, then `convert_args` checks the outer shape and converts each declared
 * argument through `convert_one`. Failures in the arguments come back as `Error` values whose text
 * says what was expected and what `describe` found. The `json_f32`, `json_f64` and `encode_json`
 * functions serve the way out.
 */
#include "core/protocol.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace twl {
namespace {

// Worded with an article to fit "expected ..., found ..."; `arg_type_name` gives the bare names.
std::string_view type_name(ArgType type) {
  switch (type) {
    case ArgType::Int32:
      return "a 32-bit integer";
    case ArgType::Float64:
      return "a number";
    case ArgType::Boolean:
      return "a boolean";
    case ArgType::Text:
      return "a string";
    case ArgType::Array:
      return "an array";
  }
  return "?";
}

// What the reader found, for the rejection text; long values are cut.
std::string describe(const Json& value) {
  std::string shown;
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
    case Json::value_t::number_integer:
      return "integer `" + std::to_string(value.get<std::int64_t>()) + "`";
    case Json::value_t::number_unsigned:
      return "integer `" + std::to_string(value.get<std::uint64_t>()) + "`";
    case Json::value_t::number_float:
      return "floating point `" + encode_json(value) + "`";
    case Json::value_t::string:
      shown = encode_json(value);
      // Counts bytes of the encoded form, quotes and escapes included: 37 plus the three dots
      // makes 40.
      if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
      return "string " + shown;
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    default:
      return "an unreadable value";
  }
}

// A value of the wrong kind breaks out of the switch to the shared message at the end; an integer
// out of range returns its own.
Result<ArgValue> convert_one(const Json& value, ArgType type) {
  switch (type) {
    case ArgType::Int32: {
      // Only integers written without fraction or exponent parse as integer types.
      if (value.is_number_unsigned()) {
        // Unsigned values must be handled first: `is_number_integer` is true for them as well, and
        // 18446744073709551615 read as a signed 64-bit number would turn into -1 and pass the
        // range test. Here 2147483647 is accepted and 2147483648 refused.
        auto v = value.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
          return ArgValue(static_cast<std::int32_t>(v));
        return Error{"expected a 32-bit integer, found " + describe(value) + ", out of range"};
      }
      if (value.is_number_integer()) {
        auto v = value.get<std::int64_t>();
        if (v >= std::numeric_limits<std::int32_t>::min() &&
            v <= std::numeric_limits<std::int32_t>::max())
          return ArgValue(static_cast<std::int32_t>(v));
        return Error{"expected a 32-bit integer, found " + describe(value) + ", out of range"};
      }
      break;
    }
    case ArgType::Float64:
      // Integers count as numbers too, so 3 becomes 3.0.
      if (value.is_number()) return ArgValue(value.get<double>());
      break;
    case ArgType::Boolean:
      if (value.is_boolean()) return ArgValue(value.get<bool>());
      break;
    case ArgType::Text:
      if (value.is_string()) return ArgValue(value.get<std::string>());
      break;
    case ArgType::Array:
      // Names the alternative outright, so Json's implicit conversions have no part in choosing
      // it.
      if (value.is_array()) return ArgValue(std::in_place_type<Json>, value);
      break;
  }
  return Error{"expected " + std::string(type_name(type)) + ", found " + describe(value)};
}

}  // namespace

std::string_view arg_type_name(ArgType type) {
  switch (type) {
    case ArgType::Int32:
      return "int32";
    case ArgType::Float64:
      return "float64";
    case ArgType::Boolean:
      return "boolean";
    case ArgType::Text:
      return "text";
    case ArgType::Array:
      return "array";
  }
  return "?";
}

Result<Json> parse_args(std::string_view text, int max_depth) {
  // Measures nesting before the parser runs, so text that is too deep never reaches it. With a
  // `max_depth` of 2, "[[1]]" passes and "[[[" stops at the third bracket. Brackets inside strings
  // don't count, which is why quotes and escapes are tracked; whether brackets match is left to
  // the parser.
  int depth = 0;
  bool in_string = false, escaped = false;
  for (char c : text) {
    if (in_string) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > max_depth) return Error{"JSON nests too deeply"};
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    // Our own words: the library's text names its internals.
    if (e.byte > text.size()) return Error{"incomplete JSON"};
    // A position past the end, caught just above, means the text ran out: the four bytes {"a" fail
    // at byte 5.
    return Error{"invalid JSON at byte " + std::to_string(e.byte)};
  } catch (const Json::exception&) {
    // Reached for errors other than syntax, such as a number too large for a double (1e999).
    return Error{"invalid JSON"};
  }
}

Result<void> check_args_shape(std::string_view command, const Json& args) {
  // Null stands for a call without arguments.
  if (args.is_object() || args.is_null()) return {};
  return Error{"invalid args for command `" + std::string(command) +
               "`: expected an object of arguments, found " + describe(args)};
}

// On success `values` holds one entry per spec, in the order of `specs`, so callers can go by
// position. The first bad argument ends the conversion, and keys that no spec names are ignored.
Result<Args> convert_args(std::string_view command, std::span<const ArgSpec> specs,
                          const Json& args) {
  if (Result<void> shape = check_args_shape(command, args); !shape) return shape.error();
  Args converted;
  if (specs.empty()) return converted;
  converted.values.reserve(specs.size());
  auto reject = [&](const ArgSpec& spec, const std::string& reason) {
    return Error{"invalid args `" + std::string(spec.key) + "` for `" + std::string(command) +
                 "`: " + reason};
  };
  for (const auto& spec : specs) {
    auto it = args.is_object() ? args.find(spec.key) : args.end();
    bool absent = !args.is_object() || it == args.end();
    // For an optional argument, null means the same as a missing key, and an empty entry keeps the
    // later positions right. A required one that is null goes on to `convert_one` and is refused
    // there.
    if (!spec.required && (absent || it->is_null())) {
      converted.values.emplace_back(std::monostate{});
      continue;
    }
    if (absent)
      return reject(spec, "expected " + std::string(type_name(spec.type)) + ", found nothing");
    Result<ArgValue> value = convert_one(*it, spec.type);
    if (!value) return reject(spec, value.error().message);
    converted.values.push_back(std::move(value).value());
  }
  return converted;
}

// Widening 0.1f directly would print 0.10000000149011612; going through the text "0.1" prints 0.1.
// NaN and infinities become null, as JSON has no form for them.
Json json_f32(float value) {
  if (!std::isfinite(value)) return nullptr;
  // The shortest text that reads back to this float, carried as the double that text names,
  // so the writer (shortest form for doubles) prints the same digits.
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  if (ec != std::errc()) return static_cast<double>(value);
  double widened = 0;
  std::from_chars(buf, end, widened);
  return widened;
}

Json json_f64(double value) {
  if (!std::isfinite(value)) return nullptr;
  return value;
}

std::string encode_json(const Json& value) {
  // Compact, on one line, with non-ASCII text left unescaped. Invalid UTF-8 becomes the
  // replacement character; the default handler would throw.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace twl

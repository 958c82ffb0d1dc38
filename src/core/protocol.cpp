#include "core/protocol.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace twl {
namespace {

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

bool convert_one(const Json& value, ArgType type, ArgValue& out, std::string& reason) {
  switch (type) {
    case ArgType::Int32: {
      // Only integers written without fraction or exponent parse as integer types.
      if (value.is_number_unsigned()) {
        auto v = value.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
          out = static_cast<std::int32_t>(v);
          return true;
        }
        reason = "expected a 32-bit integer, found " + describe(value) + ", out of range";
        return false;
      }
      if (value.is_number_integer()) {
        auto v = value.get<std::int64_t>();
        if (v >= std::numeric_limits<std::int32_t>::min() &&
            v <= std::numeric_limits<std::int32_t>::max()) {
          out = static_cast<std::int32_t>(v);
          return true;
        }
        reason = "expected a 32-bit integer, found " + describe(value) + ", out of range";
        return false;
      }
      break;
    }
    case ArgType::Float64:
      if (value.is_number()) {
        out = value.get<double>();
        return true;
      }
      break;
    case ArgType::Boolean:
      if (value.is_boolean()) {
        out = value.get<bool>();
        return true;
      }
      break;
    case ArgType::Text:
      if (value.is_string()) {
        out = value.get<std::string>();
        return true;
      }
      break;
    case ArgType::Array:
      if (value.is_array()) {
        out = value;
        return true;
      }
      break;
  }
  reason = "expected " + std::string(type_name(type)) + ", found " + describe(value);
  return false;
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

Json parse_args(std::string_view text, int max_depth) {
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
      if (++depth > max_depth) throw std::invalid_argument("JSON nests too deeply");
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    // Our own words: the library's text names its internals.
    if (e.byte > text.size()) throw std::invalid_argument("incomplete JSON");
    throw std::invalid_argument("invalid JSON at byte " + std::to_string(e.byte));
  } catch (const Json::exception&) {
    throw std::invalid_argument("invalid JSON");
  }
}

std::string args_shape_rejection(std::string_view command, const Json& args) {
  if (args.is_object() || args.is_null()) return {};
  return "invalid args for command `" + std::string(command) +
         "`: expected an object of arguments, found " + describe(args);
}

ArgConversion convert_args(std::string_view command, std::span<const ArgSpec> specs,
                           const Json& args) {
  ArgConversion result;
  result.rejection = args_shape_rejection(command, args);
  if (!result.ok() || specs.empty()) return result;
  result.args.values.reserve(specs.size());
  auto reject = [&](const ArgSpec& spec, const std::string& reason) {
    result.rejection = "invalid args `" + std::string(spec.key) + "` for `" + std::string(command) +
                       "`: " + reason;
  };
  for (const auto& spec : specs) {
    auto it = args.is_object() ? args.find(spec.key) : args.end();
    bool absent = !args.is_object() || it == args.end();
    if (!spec.required && (absent || it->is_null())) {
      result.args.values.emplace_back(std::monostate{});
      continue;
    }
    if (absent) {
      reject(spec, "expected " + std::string(type_name(spec.type)) + ", found nothing");
      return result;
    }
    ArgValue value;
    std::string reason;
    if (!convert_one(*it, spec.type, value, reason)) {
      reject(spec, reason);
      return result;
    }
    result.args.values.push_back(std::move(value));
  }
  return result;
}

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
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace twl

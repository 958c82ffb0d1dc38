#pragma once
// Unicode lower-casing by the simple (one code point to one) mappings of the character database,
// the same on every platform and in every locale.
#include <string>
#include <string_view>

namespace twl {

// The simple lower-case mapping of `c`, or `c` itself when it has none.
char32_t lower_case(char32_t c);

// Lower-cases UTF-8 text code point by code point; invalid bytes stay as they are.
std::string lower_case_utf8(std::string_view text);

}  // namespace twl

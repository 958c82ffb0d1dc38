#pragma once
// Reading and writing code points as UTF-8.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace twl {

// Appends `c` (at most U+10FFFF, not a surrogate) encoded as UTF-8.
void append_utf8(std::string& out, char32_t c);

// The code point of the well-formed sequence at `text[i]` and its length in `length`, or nothing
// (strict: no overlong forms, no surrogates, nothing above U+10FFFF, no cut-off sequence).
std::optional<char32_t> decode_utf8(std::string_view text, std::size_t i, std::size_t& length);

}  // namespace twl

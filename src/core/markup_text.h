#pragma once
// Notification bodies may carry a little markup (<b>, <i>, <a href>, <img>, entities): the
// island shows text only. Bodies come from any program on the bus, so every input gives text.
#include <cstddef>
#include <string>
#include <string_view>

namespace twl {

// The text with each invalid UTF-8 sequence (stray, truncated, overlong, surrogate, beyond
// U+10FFFF) replaced by U+FFFD.
std::string valid_utf8_text(std::string_view bytes);

// Tags and comments removed (<br> becomes a line break), the five XML entities and numeric
// character references decoded, the result valid UTF-8. A '<' or '&' that does not start a
// tag or a known entity is kept as text. Linear in the input's length.
std::string plain_text_from_markup(std::string_view markup);

// At most `max_bytes` bytes of valid UTF-8 text, cut at a character boundary.
std::string bounded_text(std::string text, std::size_t max_bytes);

}  // namespace twl

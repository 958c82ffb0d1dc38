#pragma once
// UTF-8 and the system's UTF-16 text.
#include <string>
#include <string_view>

namespace twl {

// Invalid UTF-8 becomes the replacement character.
std::wstring wide_from_utf8(std::string_view text);
// Invalid UTF-16 (a lone surrogate) becomes the replacement character.
std::string utf8_from_wide(std::wstring_view text);

}  // namespace twl

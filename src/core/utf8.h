#pragma once
// Writing code points as UTF-8.
#include <string>

namespace twl {

// Appends `c` (at most U+10FFFF, not a surrogate) encoded as UTF-8.
void append_utf8(std::string& out, char32_t c);

}  // namespace twl

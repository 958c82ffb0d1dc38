#pragma once
// The shell facilities a page may invoke besides the commands; every other name is unknown.
#include <string_view>

namespace twl {

bool is_shell_facility(std::string_view name);

// Whether `open_url` may hand this address to the desktop: http, https and mailto only (scheme
// compared without regard to case), never a file, a program or another handler's scheme.
bool url_may_open(std::string_view url);

}  // namespace twl

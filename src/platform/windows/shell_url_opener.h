#pragma once
// URL opening through the shell's default handler (ShellExecuteW "open"), for http, https and
// mailto addresses only: never a file, a program or another handler's scheme.
#include <functional>
#include <string>
#include <string_view>

namespace twl {

// Hands the address to the shell; false when it is refused or the shell cannot open it.
bool open_url(std::string_view url);

// The same rule with the shell call given, for tests: `execute` receives the UTF-16 address.
bool open_url_with(std::string_view url, const std::function<bool(const std::wstring&)>& execute);

}  // namespace twl

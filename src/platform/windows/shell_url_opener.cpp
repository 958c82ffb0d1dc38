#include "platform/windows/shell_url_opener.h"

#include <windows.h>
//
#include <shellapi.h>

#include "core/shell_facilities.h"
#include "platform/windows/wide_text.h"

namespace twl {

bool open_url_with(std::string_view url, const std::function<bool(const std::wstring&)>& execute) {
  if (!url_may_open(url)) return false;
  // The handler gets the address inside a quoted command line: a quote or a control character
  // (never valid unencoded in an address) could end the quoting and add arguments of its own.
  for (unsigned char c : url) {
    if (c < 0x20 || c == 0x7F || c == '"') return false;
  }
  // Refuse what the conversion would alter: the shell must get exactly the address checked.
  std::wstring wide = wide_from_utf8(url);
  if (wide.empty() || utf8_from_wide(wide) != url) {
    return false;
  }
  return execute(wide);
}

bool open_url(std::string_view url) {
  return open_url_with(url, [](const std::wstring& address) {
    // ShellExecuteW answers a value above 32 on success.
    auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
  });
}

}  // namespace twl

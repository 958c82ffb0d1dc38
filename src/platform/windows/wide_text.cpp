/*
 * Converts between UTF-8 and UTF-16 with one call to measure and one to fill; empty, overlong or
 * unconvertible input gives an empty string.
 */
#include "platform/windows/wide_text.h"

#include <windows.h>

#include <climits>

namespace twl {

std::wstring wide_from_utf8(std::string_view text) {
  if (text.empty() || text.size() > INT_MAX) return {};
  const int length = static_cast<int>(text.size());
  int needed = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
  if (needed <= 0) return {};
  std::wstring out(static_cast<std::size_t>(needed), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), length, out.data(), needed);
  return out;
}

std::string utf8_from_wide(std::wstring_view text) {
  // A UTF-16 unit becomes at most 3 bytes (a surrogate pair makes 4 from 2 units), so the byte
  // count fits an int.
  if (text.empty() || text.size() > INT_MAX / 3) return {};
  const int length = static_cast<int>(text.size());
  int needed = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return {};
  std::string out(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), length, out.data(), needed, nullptr, nullptr);
  return out;
}

}  // namespace twl

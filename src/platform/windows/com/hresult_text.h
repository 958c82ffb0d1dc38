#pragma once
// An HRESULT in the texts we write: its code, and the system's own words for it.
#include <windows.h>

#include <cstdio>
#include <cwctype>
#include <string>

#include "platform/windows/wide_text.h"

namespace twl {

// "0x" and eight upper-case hex digits: "0x80004005".
inline std::string hresult_code(HRESULT result) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
  return code;
}

// "error 0x80004005", for the texts that report a failed call.
inline std::string hresult_text(HRESULT result) {
  return "error " + hresult_code(result);
}

// The system's message for it ("Access is denied."), without the trailing line break; empty
// when the system has none.
inline std::string hresult_message(HRESULT result) {
  wchar_t* buffer = nullptr;
  DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(result), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring message(buffer ? buffer : L"", length);
  if (buffer) LocalFree(buffer);
  while (!message.empty() && std::iswspace(message.back())) message.pop_back();
  return utf8_from_wide(message);
}

}  // namespace twl

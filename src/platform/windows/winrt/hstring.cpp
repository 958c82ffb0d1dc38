/*
 * Converts between UTF-8 and the runtime's UTF-16 strings and frees the handle held.
 */
#include "platform/windows/winrt/hstring.h"

#include "platform/windows/wide_text.h"

namespace twl {

Hstring Hstring::from_utf8(std::string_view text) {
  Hstring out;
  std::wstring wide = wide_from_utf8(text);
  if (FAILED(WindowsCreateString(wide.c_str(), static_cast<UINT32>(wide.size()), out.put())))
    out.value_ = nullptr;
  return out;
}

std::string Hstring::utf8() const {
  UINT32 length = 0;
  // A null handle reads as a buffer of length 0, so holding nothing gives an empty text.
  const wchar_t* buffer = WindowsGetStringRawBuffer(value_, &length);
  return utf8_from_wide(std::wstring_view(buffer, length));
}

void Hstring::reset() {
  if (value_) WindowsDeleteString(value_);
  value_ = nullptr;
}

}  // namespace twl

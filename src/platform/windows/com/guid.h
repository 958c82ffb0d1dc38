#pragma once
// Interface ids written once, in their registry form, as published.
#include <guiddef.h>

namespace twl::com {

// The id "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" (either case). A malformed text fails to
// compile where the id is a constant.
constexpr GUID guid(const char (&text)[37]) {
  auto hex = [&](int from, int digits) {
    unsigned long long value = 0;
    for (int i = from; i < from + digits; ++i) {
      char c = text[i];
      int d = c >= '0' && c <= '9'   ? c - '0'
              : c >= 'a' && c <= 'f' ? c - 'a' + 10
              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                     : throw "not a hex digit";
      value = value * 16 + static_cast<unsigned>(d);
    }
    return value;
  };
  if (text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-') throw "not an id";
  GUID id{static_cast<unsigned long>(hex(0, 8)),
          static_cast<unsigned short>(hex(9, 4)),
          static_cast<unsigned short>(hex(14, 4)),
          {}};
  id.Data4[0] = static_cast<unsigned char>(hex(19, 2));
  id.Data4[1] = static_cast<unsigned char>(hex(21, 2));
  for (int i = 0; i < 6; ++i) id.Data4[2 + i] = static_cast<unsigned char>(hex(24 + 2 * i, 2));
  return id;
}

}  // namespace twl::com

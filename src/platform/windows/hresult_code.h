#pragma once
// An HRESULT as our error texts write it: "0x" and eight upper-case hex digits.
#include <cstdio>
#include <string>

namespace twl {

inline std::string hresult_code(long result) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
  return code;
}

}  // namespace twl

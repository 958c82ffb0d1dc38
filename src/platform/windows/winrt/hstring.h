#pragma once
// An owned Windows Runtime string, and UTF-8 both ways.
#include <winstring.h>

#include <string>
#include <string_view>

namespace twl {

class Hstring {
 public:
  Hstring() = default;
  // Nothing held (a null string, which the runtime reads as empty) when it cannot be made.
  static Hstring from_utf8(std::string_view text);
  ~Hstring() { reset(); }
  Hstring(const Hstring&) = delete;
  Hstring& operator=(const Hstring&) = delete;
  Hstring(Hstring&& other) noexcept : value_(other.value_) { other.value_ = nullptr; }

  HSTRING get() const { return value_; }
  // For an out parameter: drops what was held first.
  HSTRING* put() {
    reset();
    return &value_;
  }
  // Hands the string to the caller, who deletes it (an out parameter of our own).
  HSTRING release() {
    HSTRING value = value_;
    value_ = nullptr;
    return value;
  }
  // Invalid UTF-16 (a lone surrogate) becomes the replacement character.
  std::string utf8() const;
  void reset();

 private:
  HSTRING value_ = nullptr;
};

}  // namespace twl

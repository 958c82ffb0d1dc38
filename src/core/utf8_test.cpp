#include "core/utf8.h"

#include <gtest/gtest.h>

namespace twl {
namespace {

// The strict decoder every reader of outside text leans on: each boundary of each form.
TEST(Utf8, DecodesOnlyWellFormedSequences) {
  struct Case {
    std::string bytes;
    std::optional<char32_t> point;
    std::size_t length;  // checked when decoded
  };
  const Case cases[] = {
      {"a", U'a', 1},
      {std::string(1, '\0'), U'\0', 1},
      {"\x7f", 0x7f, 1},
      {"\xc2\x80", 0x80, 2},
      {"\xdf\xbf", 0x7ff, 2},
      {"\xe0\xa0\x80", 0x800, 3},
      {"\xed\x9f\xbf", 0xd7ff, 3},
      {"\xee\x80\x80", 0xe000, 3},
      {"\xef\xbf\xbf", 0xffff, 3},
      {"\xf0\x90\x80\x80", 0x10000, 4},
      {"\xf4\x8f\xbf\xbf", 0x10ffff, 4},
      {"\x80", std::nullopt, 0},      // a continuation byte alone
      {"\xc0\xaf", std::nullopt, 0},  // overlong two bytes
      {"\xc1\xbf", std::nullopt, 0},
      {"\xe0\x9f\xbf", std::nullopt, 0},  // overlong three bytes
      {"\xed\xa0\x80", std::nullopt, 0},  // a surrogate
      {"\xed\xbf\xbf", std::nullopt, 0},
      {"\xf0\x8f\xbf\xbf", std::nullopt, 0},  // overlong four bytes
      {"\xf4\x90\x80\x80", std::nullopt, 0},  // past U+10FFFF
      {"\xf5\x80\x80\x80", std::nullopt, 0},
      {"\xff", std::nullopt, 0},
      {"\xe2\x82", std::nullopt, 0},      // cut off
      {"\xe2\x28\xa1", std::nullopt, 0},  // not a continuation
  };
  for (const auto& c : cases) {
    std::size_t length = 0;
    auto point = decode_utf8("x" + c.bytes, 1, length);
    EXPECT_EQ(point, c.point) << ::testing::PrintToString(c.bytes);
    if (point) {
      EXPECT_EQ(length, c.length) << ::testing::PrintToString(c.bytes);
      std::string encoded;
      append_utf8(encoded, *point);
      EXPECT_EQ(encoded, c.bytes);
    }
  }
}

}  // namespace
}  // namespace twl

#include "platform/windows/winrt/hstring.h"

#include <gtest/gtest.h>

namespace twl {
namespace {

TEST(Hstring, RoundTripsChineseAndAstralText) {
  const std::string text = "微信 新消息：你好 🎵";
  Hstring held = Hstring::from_utf8(text);
  ASSERT_NE(held.get(), nullptr);
  // UTF-16 units: eight Chinese characters and marks, two blanks, one surrogate pair.
  EXPECT_EQ(WindowsGetStringLen(held.get()), 12u);
  EXPECT_EQ(held.utf8(), text);
}

TEST(Hstring, EmptyAndUnreadableTexts) {
  EXPECT_EQ(Hstring().utf8(), "");
  EXPECT_EQ(Hstring::from_utf8("").utf8(), "");
  // A lone surrogate from the system becomes the replacement character.
  Hstring lone;
  const wchar_t units[] = {L'a', 0xd800, L'b'};
  ASSERT_HRESULT_SUCCEEDED(WindowsCreateString(units, 3, lone.put()));
  EXPECT_EQ(lone.utf8(),
            "a\xEF\xBF\xBD"
            "b");
}

}  // namespace
}  // namespace twl

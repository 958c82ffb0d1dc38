/*
 * Checks the fixed width and case of the written code, and that system messages come without their
 * line break.
 */
#include "platform/windows/com/hresult_text.h"

#include <gtest/gtest.h>

#include <cctype>

namespace twl {
namespace {

TEST(HresultText, WritesTheCodeAsEightUpperCaseDigits) {
  struct Case {
    HRESULT result;
    const char* code;
  };
  // ERROR_TIMEOUT is 1460, or 0x5B4; the macro sets the failure bit and facility 7 above it, which
  // gives 0x800705B4.
  for (const Case& c : {Case{S_OK, "0x00000000"}, Case{S_FALSE, "0x00000001"},
                        Case{E_FAIL, "0x80004005"}, Case{E_ACCESSDENIED, "0x80070005"},
                        Case{HRESULT_FROM_WIN32(ERROR_TIMEOUT), "0x800705B4"}}) {
    EXPECT_EQ(hresult_code(c.result), c.code);
    EXPECT_EQ(hresult_text(c.result), std::string("error ") + c.code);
  }
}

TEST(HresultText, TakesTheSystemsWordsWithoutTheLineBreak) {
  std::string message = hresult_message(E_ACCESSDENIED);
  ASSERT_FALSE(message.empty());
  // The message is UTF-8, so a byte may be negative as a char, which isspace does not accept;
  // hence the cast.
  EXPECT_FALSE(std::isspace(static_cast<unsigned char>(message.back()))) << message;
  EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  EXPECT_EQ(hresult_message(static_cast<HRESULT>(0xA7D31234)), "")
      << "a code the system has no words for";
}

}  // namespace
}  // namespace twl

#include "platform/windows/shell_url_opener.h"

#include <gtest/gtest.h>

namespace twl {
namespace {

// The shell itself is not called here: under Wine it would start a browser.
TEST(ShellUrlOpener, OnlyWebAndMailAddressesReachTheShellUnchanged) {
  struct Case {
    std::string url;
    std::wstring handed;  // empty: refused, the shell is not called
  };
  const Case cases[] = {
      {"https://example.org/releases?tag=v2", L"https://example.org/releases?tag=v2"},
      {"HTTP://example.org/", L"HTTP://example.org/"},
      {"mailto:someone@example.org", L"mailto:someone@example.org"},
      {"https://example.org/\xe5\xb2\x9b", L"https://example.org/\u5c9b"},
      {"file:///C:/Windows/System32/calc.exe", L""},
      {"C:\\Windows\\System32\\calc.exe", L""},
      {"ms-settings:privacy", L""},
      {"https://example.org/\" --new-window file:///C:/", L""},
      {"https://example.org/\r\nx", L""},
      {"https://example.org/\xff", L""},  // not UTF-8: would not reach the shell as checked
  };
  for (const auto& c : cases) {
    std::wstring handed;
    bool opened = open_url_with(c.url, [&](const std::wstring& address) {
      handed = address;
      return true;
    });
    EXPECT_EQ(opened, !c.handed.empty()) << c.url;
    EXPECT_EQ(handed, c.handed) << c.url;
  }
}

}  // namespace
}  // namespace twl

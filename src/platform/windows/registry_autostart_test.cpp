/*
 * Takes one value through writing, checking and removal in the current user's real registry. A
 * separate helper reads the data back, so the class is not checked against itself alone.
 */
#include "platform/windows/registry_autostart.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace twl {
namespace {

std::optional<std::wstring> run_value(const wchar_t* name) {
  wchar_t data[1024];
  // In bytes, not characters; a value that does not fit fails the read and comes back as nullopt.
  DWORD size = sizeof data;
  if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", name,
                   RRF_RT_REG_SZ, nullptr, data, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return std::wstring(data);
}

// In the test prefix's own HKCU, under a value name of the test's.
TEST(RegistryAutostart, TheRunValueIsWrittenReadBackAndRemoved) {
  const wchar_t* name = L"TidewellTest";
  std::wstring exe = own_executable_path();
  ASSERT_TRUE(exe.ends_with(L".exe"));
  RegistryAutostart entry(name, L"C:\\Program Files\\Tidewell\\tidewell.exe");
  // Clears what an interrupted earlier run may have left, so that the next check starts from an
  // absent value.
  ASSERT_TRUE(entry.disable().ok());
  EXPECT_FALSE(entry.is_enabled());

  EXPECT_TRUE(entry.enable().ok());
  EXPECT_TRUE(entry.is_enabled());
  EXPECT_EQ(run_value(name), L"\"C:\\Program Files\\Tidewell\\tidewell.exe\" --autostart");
  EXPECT_TRUE(entry.enable().ok()) << "enabling twice is fine";

  EXPECT_TRUE(entry.disable().ok());
  EXPECT_FALSE(entry.is_enabled());
  EXPECT_FALSE(run_value(name).has_value());
  EXPECT_TRUE(entry.disable().ok()) << "disabling what is gone is fine";
}

}  // namespace
}  // namespace twl

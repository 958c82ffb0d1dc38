/*
 * Checks the path rules, the hive order and the environment scan on literal values, without a real
 * registry, disk or environment. The first two tests walk a table of cases and print the failing
 * one's folder or label. The registry is played by a map from hive to string, read through a
 * lambda of the same shape as the real reader.
 */
#include "platform/windows/webview2/runtime_location.h"

#include <gtest/gtest.h>

#include <map>

namespace twl::wv2 {
namespace {

TEST(RuntimeLocation, TheLibraryIsFoundOnlyInAnAbsoluteFolderNamedByAPlausibleVersion) {
  const std::wstring lib = L"\\EBWebView\\x64\\EmbeddedBrowserWebView.dll";
  const std::wstring app = L"C:\\Program Files (x86)\\Microsoft\\EdgeWebView\\Application\\";
  // An empty library means the folder must be refused. Most refused rows break one rule of an
  // otherwise good path, so a failure points at that rule. The row with 1200000 has seven digits
  // in its first part and fails on the seventh.
  struct Case {
    std::wstring folder;
    std::optional<std::wstring> library;
  } cases[] = {
      {app + L"120.0.2210.91", app + L"120.0.2210.91" + lib},
      {app + L"120.0.2210.91\\", app + L"120.0.2210.91" + lib},  // trailing separator
      {L"D:/rt/96.0.1150.0", L"D:/rt/96.0.1150.0" + lib},        // the oldest build taken
      {L"\\\\server\\share\\131.0.2903.112", L"\\\\server\\share\\131.0.2903.112" + lib},
      {app + L"95.0.1020.53", std::nullopt},  // too old for the entry point we call
      {app + L"120.0.2210", std::nullopt},    // three parts
      {app + L"120.0.2210.91.1", std::nullopt},
      {app + L"120..2210.91", std::nullopt},
      {app + L"120.0.2210.91b", std::nullopt},
      {app + L"1200000.0.2210.91", std::nullopt},  // not a number a version has
      {app + L"Application", std::nullopt},
      {L"120.0.2210.91", std::nullopt},  // relative: would load from the current folder
      {L"rt\\120.0.2210.91", std::nullopt},
      {L"", std::nullopt},
      {L"\\", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(runtime_library_in(c.folder, L"x64"), c.library)
        << std::string(c.folder.begin(), c.folder.end());
  }
  // The processor folder is only a piece of the path, so arm64 can be checked on a build for
  // another processor.
  EXPECT_EQ(runtime_library_in(app + L"120.0.2210.91", L"arm64"),
            app + L"120.0.2210.91\\EBWebView\\arm64\\EmbeddedBrowserWebView.dll");
}

TEST(RuntimeLocation, CandidatesArePerMachineThenPerUserSkippingWhatIsAbsentOrImplausible) {
  const std::wstring machine =
      L"C:\\Program Files (x86)\\Microsoft\\EdgeWebView\\Application\\"
      L"120.0.2210.91";
  const std::wstring user =
      L"C:\\Users\\a\\AppData\\Local\\Microsoft\\EdgeWebView\\Application\\"
      L"121.0.2277.83";
  auto library = [](const std::wstring& folder) {
    return folder + L"\\EBWebView\\x64\\EmbeddedBrowserWebView.dll";
  };
  using Hives = std::map<RegistryHive, std::wstring>;
  // A hive left out of values stands for a missing key or value, while "junk" is present but not
  // absolute. Both must leave the other hive's result in place.
  struct Case {
    const char* what;
    Hives values;
    std::vector<std::wstring> expected;
  } cases[] = {
      {"none", {}, {}},
      {"both",
       {{RegistryHive::LocalMachine, machine}, {RegistryHive::CurrentUser, user}},
       {library(machine), library(user)}},
      {"per-user only", {{RegistryHive::CurrentUser, user}}, {library(user)}},
      {"per-machine junk",
       {{RegistryHive::LocalMachine, L"junk"}, {RegistryHive::CurrentUser, user}},
       {library(user)}},
      {"same folder twice",
       {{RegistryHive::LocalMachine, machine}, {RegistryHive::CurrentUser, machine}},
       {library(machine)}},
  };
  for (const Case& c : cases) {
    auto read = [&](RegistryHive hive) -> std::optional<std::wstring> {
      auto found = c.values.find(hive);
      if (found == c.values.end()) return std::nullopt;
      return found->second;
    };
    EXPECT_EQ(runtime_library_candidates(read, L"x64"), c.expected) << c.what;
  }
}

TEST(RuntimeLocation, EngineOverrideVariablesAreFoundInAnyCase) {
  // The literal's own terminator follows the last written \0 and forms the empty entry that ends
  // the block. WEBVIEW is shorter than the nine-character prefix, MYWEBVIEW2_X differs at its
  // first letter, and WEBVIEW2_ has no equals sign, so the whole entry is its name.
  const wchar_t block[] =
      L"=C:=C:\\dir\0PATH=C:\\Windows\0WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS=--remote-debugging-"
      L"port=9222\0webview2_user_data_folder=x\0WEBVIEW2_\0MYWEBVIEW2_X=1\0WEBVIEW=1\0";
  EXPECT_EQ(engine_override_variables(block),
            (std::vector<std::wstring>{L"WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS",
                                       L"webview2_user_data_folder", L"WEBVIEW2_"}));
  EXPECT_TRUE(engine_override_variables(nullptr).empty());
  // A block that starts with a null has no entries, so the loop body never runs.
  EXPECT_TRUE(engine_override_variables(L"\0").empty());
}

}  // namespace
}  // namespace twl::wv2

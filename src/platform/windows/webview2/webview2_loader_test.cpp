// Under Wine: the real registry of the test's fresh prefix, with and without the runtime's keys.
// No runtime exists here, so the engine never starts: what is checked is that the program finds
// what the registry names, and says plainly that the runtime is missing or broken.
#include "platform/windows/webview2/webview2_loader.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <cstdio>
#include <thread>

#include "platform/windows/gui/page_engine.h"
#include "platform/windows/wide_text.h"

namespace twl::wv2 {
namespace {

// Writes or removes the runtime's value in one hive for the length of a test.
class RuntimeKey {
 public:
  RuntimeKey(HKEY root, const std::wstring& folder, REGSAM view = KEY_WOW64_32KEY)
      : root_(root), view_(view) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(root_, runtime_client_state_key, 0, nullptr, 0, KEY_WRITE | view_,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, runtime_folder_value, 0, REG_SZ,
                             reinterpret_cast<const BYTE*>(folder.c_str()),
                             static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  ~RuntimeKey() { RegDeleteKeyExW(root_, runtime_client_state_key, view_, 0); }

 private:
  HKEY root_;
  REGSAM view_;
};

std::wstring temp_folder(const wchar_t* name) {
  wchar_t base[MAX_PATH];
  GetTempPathW(MAX_PATH, base);
  return std::wstring(base) + name;
}

// On a thread of its own, as the program's UI thread: the engine wants a single-threaded
// apartment, and this process's main thread may be in the multithreaded one already.
// The reason it could not load: each case here has no runtime that starts.
std::string load_failure() {
  std::string error = "it loaded";
  std::thread ui([&] {
    Result<std::unique_ptr<PageEngine>> engine =
        load_page_engine(DeveloperSwitches{}, Language::English);
    if (!engine) error = engine.error().message;
  });
  ui.join();
  return error;
}

void expect_download_advice(const std::string& error) {
  EXPECT_NE(error.find("Microsoft Edge WebView2 Runtime"), std::string::npos) << error;
  EXPECT_NE(error.find("https://developer.microsoft.com/microsoft-edge/webview2/"),
            std::string::npos)
      << error;
}

TEST(WebView2Loader, WithoutTheRuntimesKeysTheEngineIsMissing) {
  EXPECT_FALSE(read_runtime_folder(RegistryHive::LocalMachine));
  EXPECT_FALSE(read_runtime_folder(RegistryHive::CurrentUser));
  std::string error = load_failure();
  expect_download_advice(error);
  EXPECT_NE(error.find("not installed"), std::string::npos) << error;
}

TEST(WebView2Loader, TheRegistryNamesThePerMachineThenThePerUserRuntime) {
  std::wstring machine = temp_folder(L"twl-machine\\120.0.2210.91");
  std::wstring user = temp_folder(L"twl-user\\121.0.2277.83");
  RuntimeKey machine_key(HKEY_LOCAL_MACHINE, machine);
  RuntimeKey user_key(HKEY_CURRENT_USER, user);
  EXPECT_EQ(read_runtime_folder(RegistryHive::LocalMachine), machine);
  EXPECT_EQ(installed_runtime_libraries(),
            (std::vector<std::wstring>{machine + L"\\EBWebView\\x64\\EmbeddedBrowserWebView.dll",
                                       user + L"\\EBWebView\\x64\\EmbeddedBrowserWebView.dll"}));

  {
    // The runtime's updater is a 32-bit program: its per-machine key is in the 32-bit view.
    RuntimeKey other_view(HKEY_LOCAL_MACHINE, temp_folder(L"twl-64\\122.0.2365.52"),
                          KEY_WOW64_64KEY);
    EXPECT_EQ(read_runtime_folder(RegistryHive::LocalMachine), machine);
  }

  // Keys left behind by a runtime that is gone: still missing.
  std::string error = load_failure();
  EXPECT_NE(error.find("not installed"), std::string::npos) << error;
}

TEST(WebView2Loader, ABrokenRuntimeLibraryIsReportedAndNotRun) {
  std::wstring folder = temp_folder(L"twl-broken\\120.0.2210.91");
  std::wstring library = folder + L"\\EBWebView\\x64\\EmbeddedBrowserWebView.dll";
  SHCreateDirectoryExW(nullptr, (folder + L"\\EBWebView\\x64").c_str(), nullptr);
  FILE* file = _wfopen(library.c_str(), L"wb");
  ASSERT_NE(file, nullptr);
  std::fputs("not a library", file);
  std::fclose(file);
  RuntimeKey key(HKEY_CURRENT_USER, folder);
  SetEnvironmentVariableW(L"WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS", L"--remote-debugging-port=1");

  std::string error = load_failure();
  expect_download_advice(error);
  EXPECT_NE(error.find("cannot be loaded"), std::string::npos) << error;
  EXPECT_EQ(GetEnvironmentVariableW(L"WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS", nullptr, 0), 0u)
      << "the engine's override variables are cleared before it starts";
  DeleteFileW(library.c_str());
}

TEST(WebView2Loader, TheProfileIsTheProgramsFolderInLocalAppData) {
  std::wstring folder = engine_user_data_folder();
  EXPECT_TRUE(folder.ends_with(L"\\AppData\\Local\\app.tidewell.island")) << utf8_from_wide(folder);
}

}  // namespace
}  // namespace twl::wv2

/*
 * Finds, loads and starts the installed engine, and words the messages shown when that fails.
 * installed_runtime_libraries gives the paths, load_runtime takes the first that loads and has the
 * entry point, and start_environment calls that entry point and waits for its answer.
 * clear_engine_override_variables has to run before the start to have an effect on it. Failures
 * come back as Error values holding a sentence fragment.
 */
#include "platform/windows/webview2/webview2_loader.h"

#include <shlobj.h>

#include <cstdio>
#include <memory>

#include "core/app_metadata.h"
#include "core/host_texts.h"
#include "platform/windows/com/callback.h"
#include "platform/windows/com/hresult_text.h"
#include "platform/windows/wide_text.h"

namespace twl::wv2 {
namespace {

constexpr const char* download_page = "https://developer.microsoft.com/microsoft-edge/webview2/";

// Runs the thread's messages until `done` or the deadline. A quit message is put back for the
// thread's own loop and ends the wait.
void pump_messages_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    // Rounds down, so less than a millisecond left counts as none and ends the wait.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    // The flag makes the wait return for input that is already queued but was seen by an earlier
    // peek; without it such messages could sit until the deadline.
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(left.count()), QS_ALLINPUT,
                                MWMO_INPUTAVAILABLE);
    MSG message;
    // done is asked again after each message, so whatever follows the awaited answer stays queued
    // for the thread's own loop.
    while (!done() && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(message.wParam));
        return;
      }
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

}  // namespace

std::optional<std::wstring> read_runtime_folder(RegistryHive hive) {
  HKEY root = hive == RegistryHive::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  HKEY key = nullptr;
  // The flag picks the 32-bit view, so 32-bit and 64-bit builds read the same key.
  if (RegOpenKeyExW(root, runtime_client_state_key, 0, KEY_READ | KEY_WOW64_32KEY, &key) !=
      ERROR_SUCCESS)
    return std::nullopt;
  std::optional<std::wstring> folder;
  DWORD size = 0;
  // The first call only asks for the size, in bytes and with the terminator. If the value grows
  // before the second call, that one fails and nothing is returned.
  if (RegGetValueW(key, nullptr, runtime_folder_value, RRF_RT_REG_SZ, nullptr, nullptr, &size) ==
          ERROR_SUCCESS &&
      size >= sizeof(wchar_t)) {
    std::wstring text(size / sizeof(wchar_t), L'\0');
    if (RegGetValueW(key, nullptr, runtime_folder_value, RRF_RT_REG_SZ, nullptr, text.data(),
                     &size) == ERROR_SUCCESS) {
      // Drops the terminator: "C:\rt" takes 12 bytes, so text has 6 characters and is cut to 5.
      text.resize(wcsnlen(text.c_str(), size / sizeof(wchar_t)));
      folder = std::move(text);
    }
  }
  RegCloseKey(key);
  return folder;
}

std::vector<std::wstring> installed_runtime_libraries() {
  return runtime_library_candidates(read_runtime_folder);
}

void clear_engine_override_variables() {
  wchar_t* block = GetEnvironmentStringsW();
  std::vector<std::wstring> names = engine_override_variables(block);
  if (block) FreeEnvironmentStringsW(block);
  // A null value deletes the variable. The names are copies, so they outlive the freed block.
  for (const std::wstring& name : names) SetEnvironmentVariableW(name.c_str(), nullptr);
}

std::wstring engine_user_data_folder() {
  PWSTR local = nullptr;
  std::wstring folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &local)))
    folder = local;
  // Needed whether or not the call succeeded; freeing null does nothing.
  CoTaskMemFree(local);
  // start_environment turns an empty folder into null, which leaves the choice to the engine.
  if (folder.empty()) return folder;
  const char* id = app_metadata::identifier;
  folder += L'\\';
  // Widens char by char, which is right for ASCII text only.
  folder.append(id, id + std::char_traits<char>::length(id));
  return folder;
}

Result<LoadedRuntime> load_runtime(const std::vector<std::wstring>& candidates) {
  for (const std::wstring& path : candidates) {
    // Its own folder first for the libraries it depends on; never the current folder.
    HMODULE library = LoadLibraryExW(
        path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    if (!library) continue;
    auto create = reinterpret_cast<CreateWebViewEnvironmentWithOptionsInternal>(
        reinterpret_cast<void*>(GetProcAddress(library, environment_export)));
    if (!create) {
      // A library without the entry point is unloaded before the next candidate is tried.
      FreeLibrary(library);
      continue;
    }
    // The library stays loaded because create points into it.
    return LoadedRuntime{library, create, path};
  }
  if (candidates.empty()) return Error{"no library to load"};
  return Error{"its library " + utf8_from_wide(candidates.front()) + " cannot be loaded"};
}

Result<ComPtr<ICoreWebView2Environment>> start_environment(const LoadedRuntime& runtime,
                                                           const std::wstring& user_data_folder,
                                                           std::chrono::milliseconds limit) {
  struct Outcome {
    bool done = false;
    // Holds until the handler runs; done, not this value, tells whether an answer came.
    HRESULT result = E_PENDING;
    ComPtr<ICoreWebView2Environment> environment;
  };
  // Shared with the handler: the runtime may still answer after we stopped waiting.
  auto outcome = std::make_shared<Outcome>();
  auto handler = com::Callback<Environment_CreatedHandler>::make(
      [outcome](HRESULT result, ICoreWebView2Environment* environment) {
        outcome->done = true;
        outcome->result = result;
        // Takes a reference of its own, as the pointer is only lent for the call.
        if (SUCCEEDED(result))
          outcome->environment = ComPtr<ICoreWebView2Environment>::share(environment);
        return S_OK;
      });
  HRESULT started = runtime.create(true, runtime_type_installed,
                                   user_data_folder.empty() ? nullptr : user_data_folder.c_str(),
                                   nullptr, handler.get());
  if (FAILED(started)) return Error{"refused to start (" + hresult_text(started) + ")"};
  // The answer arrives through this thread's message queue, so blocking without dispatching would
  // keep it from coming.
  pump_messages_until([&] { return outcome->done; }, limit);
  if (!outcome->done) {
    // Whole seconds, rounded down: a limit of 1500 ms reads "1 s".
    return Error{"did not start within " +
                 std::to_string(std::chrono::duration_cast<std::chrono::seconds>(limit).count()) +
                 " s"};
  }
  if (FAILED(outcome->result) || !outcome->environment)
    return Error{"did not start (" + hresult_text(outcome->result) + ")"};
  return std::move(outcome->environment);
}

std::string runtime_missing_text(Language language) {
  return fill_host_text(HostText::engine_runtime_missing, language,
                        {{"product", app_metadata::product_name}, {"page", download_page}});
}

std::string runtime_failed_text(const std::string& reason, Language language) {
  return fill_host_text(
      HostText::engine_runtime_failed, language,
      {{"product", app_metadata::product_name}, {"page", download_page}, {"reason", reason}});
}

}  // namespace twl::wv2

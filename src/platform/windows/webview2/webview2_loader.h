#pragma once
// Finds the installed web engine runtime, loads its library and starts one environment on the
// calling (UI) thread. No loader library of the engine's own is needed.
#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "core/language.h"
#include "core/result.h"
#include "platform/windows/com/com_ptr.h"
#include "platform/windows/webview2/runtime_location.h"
#include "platform/windows/webview2/webview2_abi.h"

namespace twl::wv2 {

// How long the runtime may take to start before the program gives up on it.
inline constexpr std::chrono::seconds environment_start_limit{30};

// The value `runtime_folder_value` in one hive of the real registry (32-bit view).
std::optional<std::wstring> read_runtime_folder(RegistryHive hive);

// The runtime's libraries named by the real registry, per-machine first.
std::vector<std::wstring> installed_runtime_libraries();

// Clears WEBVIEW2_* from this process's environment (the runtime's processes inherit it).
void clear_engine_override_variables();

// %LOCALAPPDATA%\app.tidewell.island: the engine's profile (storage, cache).
std::wstring engine_user_data_folder();

struct LoadedRuntime {
  HMODULE library = nullptr;  // kept loaded for the life of the process
  CreateWebViewEnvironmentWithOptionsInternal create = nullptr;
  std::wstring path;
};

// The first candidate that loads and has the environment entry point; fails naming the first
// candidate when none does.
Result<LoadedRuntime> load_runtime(const std::vector<std::wstring>& candidates);

// Starts the environment and runs the thread's messages until it is ready or `limit` passes.
// Fails with a short technical reason.
Result<ComPtr<ICoreWebView2Environment>> start_environment(const LoadedRuntime& runtime,
                                                           const std::wstring& user_data_folder,
                                                           std::chrono::milliseconds limit);

// The texts for the user when the runtime is missing, or installed but not starting.
std::string runtime_missing_text(Language language);
std::string runtime_failed_text(const std::string& reason, Language language);

}  // namespace twl::wv2

#pragma once
// Where the installed web engine runtime is, from what its updater wrote in the registry. Pure:
// the registry reads are handed in, so the rules are tested on made-up values.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace twl::wv2 {

enum class RegistryHive { LocalMachine, CurrentUser };

// The Stable channel's client state, read through the 32-bit view; its string value names the
// runtime's versioned folder.
inline constexpr const wchar_t* runtime_client_state_key =
    L"SOFTWARE\\Microsoft\\EdgeUpdate\\ClientState\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
inline constexpr const wchar_t* runtime_folder_value = L"EBWebView";

// The folder of the runtime's library for this build's processor.
#if defined(__aarch64__)
inline constexpr const wchar_t* runtime_arch = L"arm64";
#elif defined(__x86_64__)
inline constexpr const wchar_t* runtime_arch = L"x64";
#else
inline constexpr const wchar_t* runtime_arch = L"x86";
#endif

// The oldest build whose environment entry point we know the shape of.
inline constexpr unsigned long minimum_runtime_build = 1150;

// The value of `runtime_folder_value` in one hive; nothing when the key or value is absent.
using RuntimeRegistryRead = std::function<std::optional<std::wstring>(RegistryHive)>;

// "major.minor.build.patch", four decimal numbers, with a build we can talk to.
bool plausible_runtime_version(std::wstring_view version);

// The runtime library inside a versioned folder: nothing unless the folder is an absolute path
// whose last component is a plausible version.
std::optional<std::wstring> runtime_library_in(std::wstring_view folder,
                                               std::wstring_view arch = runtime_arch);

// The libraries to try in order: the per-machine install, then the per-user one.
std::vector<std::wstring> runtime_library_candidates(const RuntimeRegistryRead& read,
                                                     std::wstring_view arch = runtime_arch);

// The names of the engine's override variables (WEBVIEW2_*, any case) in an environment block
// ("NAME=value\0...\0\0"). They could point the engine at another browser folder or give it
// extra browser arguments (a remote debugging port), so the program clears them.
std::vector<std::wstring> engine_override_variables(const wchar_t* block);

}  // namespace twl::wv2

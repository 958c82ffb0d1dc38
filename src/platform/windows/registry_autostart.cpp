/*
 * Keeps the start at logon as one registry value of the current user: enabling writes the command
 * line, disabling deletes the value, and the state is whether the value exists. The class caches
 * nothing, so each query sees what other programs did to the value in the meantime.
 */
#include "platform/windows/registry_autostart.h"

#include <windows.h>

#include "core/launch_args.h"
#include "platform/windows/wide_text.h"

namespace twl {
namespace {

constexpr const wchar_t* run_key = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

std::string error_text(const char* what, LSTATUS status) {
  return std::string(what) + " failed (error " + std::to_string(status) + ")";
}

}  // namespace

RegistryAutostart::RegistryAutostart(std::wstring value_name, std::wstring executable)
    : name_(std::move(value_name)), executable_(std::move(executable)) {}

std::wstring RegistryAutostart::command() const {
  // Quoted, so that a path with spaces is one program and not a program plus arguments.
  return L"\"" + executable_ + L"\" " + wide_from_utf8(autostart_arg);
}

bool RegistryAutostart::is_enabled() const {
  DWORD type = 0;
  // No data is asked for, only existence and a string type, so a value that holds some other
  // command also counts as enabled.
  LSTATUS status =
      RegGetValueW(HKEY_CURRENT_USER, run_key, name_.c_str(),
                   RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, &type, nullptr, nullptr);
  return status == ERROR_SUCCESS;
}

Result<void> RegistryAutostart::enable() const {
  // A path with a quote could not be quoted; Windows paths never hold one.
  if (executable_.empty() || executable_.find(L'"') != std::wstring::npos)
    return Error{"the program's path cannot be written as a command"};
  HKEY key = nullptr;
  LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, run_key, 0, nullptr, 0, KEY_SET_VALUE,
                                   nullptr, &key, nullptr);
  if (status != ERROR_SUCCESS) return Error{error_text("RegCreateKeyExW", status)};
  std::wstring data = command();
  // The size is in bytes and includes the closing NUL: a command of 10 characters gives (10 + 1) *
  // 2 = 22.
  status =
      RegSetValueExW(key, name_.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                     static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) return Error{error_text("RegSetValueExW", status)};
  return {};
}

Result<void> RegistryAutostart::disable() const {
  LSTATUS status = RegDeleteKeyValueW(HKEY_CURRENT_USER, run_key, name_.c_str());
  if (status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND) return {};
  return Error{error_text("RegDeleteKeyValueW", status)};
}

std::wstring own_executable_path() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    // A path that does not fit returns the buffer's own size, so only a smaller length proves it
    // complete. The tries use 260, 520, 1040 characters and so on.
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);  // cut short: try again with more room
  }
}

}  // namespace twl

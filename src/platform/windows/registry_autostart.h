#pragma once
// Start at logon: a value in the current user's Run list
// (HKCU\Software\Microsoft\Windows\CurrentVersion\Run) that starts the program's own executable,
// quoted, with exactly one argument: "--autostart".
#include <string>

namespace twl {

inline constexpr const wchar_t* autostart_run_value = L"Tidewell";

class RegistryAutostart {
 public:
  // `executable`: the full path of the program the entry starts.
  RegistryAutostart(std::wstring value_name, std::wstring executable);

  bool is_enabled() const;
  // Both answer an error text, empty on success. Disabling what is not there succeeds.
  std::string enable() const;
  std::string disable() const;

  // The value's data: "\"<executable>\" --autostart".
  std::wstring command() const;

 private:
  std::wstring name_;
  std::wstring executable_;
};

// The running program's own path (GetModuleFileNameW, any length).
std::wstring own_executable_path();

}  // namespace twl

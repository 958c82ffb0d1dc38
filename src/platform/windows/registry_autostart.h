#pragma once
// Start at logon: a value in the current user's Run list
// (HKCU\Software\Microsoft\Windows\CurrentVersion\Run) that starts the program's own executable,
// quoted, with exactly one argument: "--autostart".
#include <string>

#include "platform/autostart.h"

namespace twl {

inline constexpr const wchar_t* autostart_run_value = L"Tidewell";

class RegistryAutostart final : public Autostart {
 public:
  // `executable`: the full path of the program the entry starts.
  RegistryAutostart(std::wstring value_name, std::wstring executable);

  bool is_enabled() const override;
  // Disabling what is not there succeeds.
  Result<void> enable() const override;
  Result<void> disable() const override;

  // The value's data: "\"<executable>\" --autostart".
  std::wstring command() const;

 private:
  std::wstring name_;
  std::wstring executable_;
};

// The running program's own path (GetModuleFileNameW, any length).
std::wstring own_executable_path();

}  // namespace twl

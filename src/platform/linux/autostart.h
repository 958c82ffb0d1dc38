#pragma once
// Start at logon: the user's XDG autostart entry `<config>/autostart/<app id>.desktop`.
#include <string>

#include "platform/autostart.h"
#include "platform/linux/user_folders.h"

namespace twl {

class AutostartEntry final : public Autostart {
 public:
  // `config_dir` is user_config_dir(), empty when there is none; `executable` the program the
  // entry runs.
  AutostartEntry(std::string config_dir, std::string app_id, std::string executable);

  bool is_enabled() const override;
  Result<void> enable() const override;
  Result<void> disable() const override;

  const std::string& path() const { return path_; }

 private:
  bool has_config_dir_;
  std::string dir_;
  std::string path_;
  std::string executable_;
};

// The running program's own path (/proc/self/exe).
std::string own_executable();

}  // namespace twl

#pragma once
// The interface table from /sys/class/net: a few small files per interface.
#include <optional>
#include <string>

#include "platform/interface_table.h"

namespace twl {

class SysfsInterfaceTable final : public InterfaceTable {
 public:
  explicit SysfsInterfaceTable(std::string sys_root = "/sys") : sys_root_(std::move(sys_root)) {}
  Result<void> read(std::vector<InterfaceRow>& rows) override;

 private:
  std::string sys_root_;
};

// The backing device of /sys/class/net/<name> as its path under /sys/devices, or nothing for a
// virtual device.
std::optional<std::string> sysfs_backing_device(const std::string& sys_root,
                                                const std::string& name);

}  // namespace twl

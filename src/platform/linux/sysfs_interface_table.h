#pragma once
// The interface table from /sys/class/net.
#include <string>

#include "platform/interface_table.h"

namespace twl {

class SysfsInterfaceTable final : public InterfaceTable {
 public:
  explicit SysfsInterfaceTable(std::string sys_root = "/sys") : sys_root_(std::move(sys_root)) {}
  bool read(std::vector<InterfaceRow>& rows) override;

 private:
  std::string sys_root_;
};

// Ten values drawn from a device's identity (its path under /sys/devices).
GroupKey group_key_of(std::string_view device_identity);

}  // namespace twl

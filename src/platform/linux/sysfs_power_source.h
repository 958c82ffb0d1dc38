/*
 * Scans the supplies afresh on each read, below a root that defaults to /sys but can be a fixture
 * tree.
 */
#pragma once
// Mains and battery from /sys/class/power_supply.
#include <string>

#include "platform/power_source.h"

namespace twl {

class SysfsPowerSource final : public PowerSource {
 public:
  explicit SysfsPowerSource(std::string sys_root = "/sys") : sys_root_(std::move(sys_root)) {}
  std::optional<PowerReading> read() override;

 private:
  std::string sys_root_;
};

}  // namespace twl

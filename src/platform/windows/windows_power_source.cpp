/*
 * Asks Windows for the power status on each read and passes on two fields as reported.
 */
#include "platform/windows/windows_power_source.h"

#include <windows.h>

namespace twl {

std::optional<PowerReading> WindowsPowerSource::read() {
  SYSTEM_POWER_STATUS status{};
  if (!GetSystemPowerStatus(&status)) return std::nullopt;
  return PowerReading{status.ACLineStatus, status.BatteryLifePercent};
}

}  // namespace twl

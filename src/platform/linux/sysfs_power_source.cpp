// How /sys/class/power_supply becomes a power reading:
// - supplies whose `scope` is "Device" (a mouse's or headset's battery) are not the system's;
// - line status: with any supply that has an `online` file (mains, USB-C chargers): 1 when one
//   of them is online, else 0. Without one, from the batteries' `status`: "Discharging" 0,
//   "Charging", "Full" or "Not charging" 1, anything else 255;
// - battery percentage: the mean `capacity` of the present batteries, 255 without a battery.
// The reading fails only when the directory cannot be read.
#include "platform/linux/sysfs_power_source.h"

#include <dirent.h>

#include <cstring>

#include "platform/linux/small_file.h"

namespace twl {

std::optional<PowerReading> SysfsPowerSource::read() {
  const std::string supplies = sys_root_ + "/class/power_supply";
  DIR* dir = ::opendir(supplies.c_str());
  if (!dir) return std::nullopt;

  bool has_line = false, line_online = false;
  bool discharging = false, on_mains_by_battery = false;
  std::uint64_t capacity_sum = 0, batteries = 0;
  while (const dirent* entry = ::readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    const std::string supply = supplies + "/" + entry->d_name;
    if (linux_fs::read_line(supply + "/scope") == "Device") continue;
    auto type = linux_fs::read_line(supply + "/type");
    if (!type) continue;
    if (*type == "Battery") {
      if (linux_fs::read_u64(supply + "/present") == 0u) continue;
      if (auto capacity = linux_fs::read_u64(supply + "/capacity")) {
        capacity_sum += std::min<std::uint64_t>(*capacity, 100);
        ++batteries;
      }
      auto status = linux_fs::read_line(supply + "/status");
      if (status == "Discharging") discharging = true;
      if (status == "Charging" || status == "Full" || status == "Not charging") {
        on_mains_by_battery = true;
      }
    } else if (auto online = linux_fs::read_u64(supply + "/online")) {
      has_line = true;
      line_online = line_online || *online != 0;
    }
  }
  ::closedir(dir);

  PowerReading reading;
  if (has_line) {
    reading.line_status = line_online ? 1 : 0;
  } else if (discharging) {
    reading.line_status = 0;
  } else if (on_mains_by_battery) {
    reading.line_status = 1;
  }
  if (batteries > 0) reading.battery_percent = static_cast<std::uint8_t>(capacity_sum / batteries);
  return reading;
}

}  // namespace twl

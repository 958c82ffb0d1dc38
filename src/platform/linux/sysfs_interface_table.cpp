// How a /sys/class/net/<name> directory becomes an interface row:
// - alias: the interface name (bytes; one that is not UTF-8 is left out by the filter);
// - link speed: only an interface with a backing hardware device (a `device` link) that is not
//   the loopback device (IFF_LOOPBACK in `flags`) reports one; its figure is never read, since
//   only "none" matters, so it is set to the largest value. Virtual devices report none;
// - connected: `operstate` "down", "lowerlayerdown" or "notpresent" counts as disconnected;
// - physical address length: `addr_len`;
// - group key: from the backing device's path under /sys/devices, so two interfaces on one
//   hardware device share it and are both left out;
// - octets: `statistics/rx_bytes` and `statistics/tx_bytes`, 64-bit counters.
// An interface whose files vanish while being read (it went away) is not listed.
#include "platform/linux/sysfs_interface_table.h"

#include <dirent.h>
#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>

#include "platform/linux/small_file.h"

namespace twl {
namespace {

constexpr std::uint64_t iff_loopback = 0x8;
constexpr std::uint64_t unknown_link_speed = UINT64_MAX;

std::optional<std::string> read_link(const std::string& path) {
  char target[PATH_MAX];
  ssize_t length = ::readlink(path.c_str(), target, sizeof target);
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target) return std::nullopt;
  return std::string(target, static_cast<std::size_t>(length));
}

// The interface directory's backing device as a path, or nothing for a virtual device.
std::optional<std::string> device_identity(const std::string& interface_dir) {
  auto device = read_link(interface_dir + "/device");
  if (!device) return std::nullopt;
  namespace fs = std::filesystem;
  // /sys/class/net/<name> is itself a link into /sys/devices; resolve the device link from
  // where it really lives.
  fs::path base = interface_dir;
  if (auto real = read_link(interface_dir)) base = base.parent_path() / *real;
  return (base / *device).lexically_normal().string();
}

std::optional<std::uint64_t> read_hex(const std::string& path) {
  auto line = linux_fs::read_line(path);
  if (!line || line->size() < 3 || line->compare(0, 2, "0x") != 0) return std::nullopt;
  std::uint64_t value = 0;
  for (std::size_t i = 2; i < line->size(); ++i) {
    char c = (*line)[i];
    int digit = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
    if (digit < 0 || value >> 60) return std::nullopt;
    value = value * 16 + static_cast<std::uint64_t>(digit);
  }
  return value;
}

bool read_row(const std::string& net_dir, const char* name, InterfaceRow& row) {
  const std::string dir = net_dir + "/" + name;
  auto operstate = linux_fs::read_line(dir + "/operstate");
  auto addr_len = linux_fs::read_u64(dir + "/addr_len");
  auto received = linux_fs::read_u64(dir + "/statistics/rx_bytes");
  auto sent = linux_fs::read_u64(dir + "/statistics/tx_bytes");
  if (!operstate || !addr_len || !received || !sent) return false;

  auto device = device_identity(dir);
  bool has_link_speed = false;
  if (device) {
    auto flags = read_hex(dir + "/flags");
    has_link_speed = flags && (*flags & iff_loopback) == 0;
  }

  row.alias = std::string(name);
  row.group_key = device ? group_key_of(*device) : GroupKey{};
  row.transmit_link_speed = row.receive_link_speed = has_link_speed ? unknown_link_speed : 0;
  row.connected =
      *operstate != "down" && *operstate != "lowerlayerdown" && *operstate != "notpresent";
  row.physical_address_length = static_cast<std::uint32_t>(std::min<std::uint64_t>(*addr_len, 32));
  row.in_octets = *received;
  row.out_octets = *sent;
  return true;
}

}  // namespace

GroupKey group_key_of(std::string_view device_identity) {
  // Two independent 64-bit FNV-1a hashes give the ten values; a collision between two real
  // device paths is not a practical concern.
  std::uint64_t a = 0xcbf29ce484222325ull, b = 0x84222325cbf29ce4ull;
  for (unsigned char c : device_identity) {
    a = (a ^ c) * 0x100000001b3ull;
    b = (b ^ c) * 0x100000001b3ull;
  }
  b ^= b >> 29;
  GroupKey key{};
  key[0] = static_cast<std::uint16_t>(a >> 48);
  key[1] = static_cast<std::uint16_t>(a >> 32);
  for (int i = 0; i < 4; ++i) key[2 + i] = static_cast<std::uint8_t>(a >> (8 * i));
  for (int i = 0; i < 4; ++i) key[6 + i] = static_cast<std::uint8_t>(b >> (8 * i));
  return key;
}

bool SysfsInterfaceTable::read(std::vector<InterfaceRow>& rows) {
  rows.clear();
  const std::string net_dir = sys_root_ + "/class/net";
  DIR* dir = ::opendir(net_dir.c_str());
  if (!dir) return false;
  while (const dirent* entry = ::readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    InterfaceRow row;
    if (read_row(net_dir, entry->d_name, row)) rows.push_back(std::move(row));
  }
  ::closedir(dir);
  return true;
}

}  // namespace twl

/*
 * Builds the interface table by walking class/net under a sysfs root. For each entry read_facts
 * collects the state, address length, counters and backing device, and interface_row turns them
 * into a row. An entry that lacks a needed file is skipped without failing the table, while a
 * directory that cannot be opened is an error.
 */
#include "platform/linux/sysfs_interface_table.h"

#include <dirent.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/linux/interface_row_mapping.h"
#include "platform/linux/small_file.h"

namespace twl {
namespace {

constexpr std::uint64_t iff_loopback = 0x8;

std::optional<std::string> read_link(const std::string& path) {
  char target[PATH_MAX];
  ssize_t length = ::readlink(path.c_str(), target, sizeof target);
  // readlink cuts a long target silently and adds no terminator, so a result that fills the buffer
  // may be incomplete and counts as failure.
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target) return std::nullopt;
  return std::string(target, static_cast<std::size_t>(length));
}

std::optional<std::uint64_t> read_hex(const std::string& path) {
  auto line = linux_fs::read_line(path);
  // A bare "0x" is refused too: at least one digit must follow the prefix.
  if (!line || line->size() < 3 || line->compare(0, 2, "0x") != 0) return std::nullopt;
  std::uint64_t value = 0;
  for (std::size_t i = 2; i < line->size(); ++i) {
    char c = (*line)[i];
    int digit = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
    // Once one of the top four bits is set, another digit would push it out: sixteen f's are
    // accepted, a seventeenth is refused.
    if (digit < 0 || value >> 60) return std::nullopt;
    value = value * 16 + static_cast<std::uint64_t>(digit);
  }
  return value;
}

// An interface whose files vanish while being read (it went away) is not listed.
std::optional<LinkFacts> read_facts(const std::string& sys_root, const std::string& name) {
  const std::string dir = sys_root + "/class/net/" + name;
  auto operstate = linux_fs::read_line(dir + "/operstate");
  auto addr_len = linux_fs::read_u64(dir + "/addr_len");
  auto received = linux_fs::read_u64(dir + "/statistics/rx_bytes");
  auto sent = linux_fs::read_u64(dir + "/statistics/tx_bytes");
  if (!operstate || !addr_len || !received || !sent) return std::nullopt;

  LinkFacts facts;
  facts.name = name;
  facts.operstate_down =
      *operstate == "down" || *operstate == "lowerlayerdown" || *operstate == "notpresent";
  facts.address_length = *addr_len;
  facts.backing_device = sysfs_backing_device(sys_root, name);
  // Flags matter here just for an interface with a backing device; if they cannot be read it is
  // treated as loopback.
  if (facts.backing_device) {
    auto flags = read_hex(dir + "/flags");
    facts.loopback = !flags || (*flags & iff_loopback) != 0;
  }
  facts.rx_bytes = *received;
  facts.tx_bytes = *sent;
  return facts;
}

}  // namespace

std::optional<std::string> sysfs_backing_device(const std::string& sys_root,
                                                const std::string& name) {
  const std::string dir = sys_root + "/class/net/" + name;
  auto device = read_link(dir + "/device");
  if (!device) return std::nullopt;
  namespace fs = std::filesystem;
  // /sys/class/net/<name> is itself a link into /sys/devices; resolve the device link from
  // where it really lives.
  fs::path base = dir;
  // With class/net/eth0 linking to ../../devices/pci-1/net/eth0 and device to ../../../pci-1, the
  // result is <root>/devices/pci-1. If `dir` is no link, the device link is resolved from `dir`
  // itself.
  if (auto real = read_link(dir)) base = base.parent_path() / *real;
  return (base / *device).lexically_normal().string();
}

Result<void> SysfsInterfaceTable::read(std::vector<InterfaceRow>& rows) {
  // Cleared before the folder is opened, so after an error the caller holds no rows from an
  // earlier read.
  rows.clear();
  const std::string net_dir = sys_root_ + "/class/net";
  DIR* dir = ::opendir(net_dir.c_str());
  if (!dir) return Error{net_dir + ": " + std::strerror(errno)};
  while (const dirent* entry = ::readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    if (auto facts = read_facts(sys_root_, entry->d_name)) rows.push_back(interface_row(*facts));
  }
  ::closedir(dir);
  return {};
}

}  // namespace twl

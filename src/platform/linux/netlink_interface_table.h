#pragma once
// The interface table from one rtnetlink link dump: every interface's state, address length
// and 64-bit counters in a single request, which keeps a get_network_stats call within its
// budget where reading /sys file by file does not.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/interface_table.h"
#include "platform/linux/netlink_parse.h"
#include "platform/linux/sysfs_interface_table.h"

namespace twl {

class NetlinkInterfaceTable final : public InterfaceTable {
 public:
  // `sys_root` serves kernels that do not name an interface's parent device in the dump, and
  // the whole table when no netlink socket can be opened.
  explicit NetlinkInterfaceTable(std::string sys_root = "/sys");
  ~NetlinkInterfaceTable() override;
  NetlinkInterfaceTable(const NetlinkInterfaceTable&) = delete;
  NetlinkInterfaceTable& operator=(const NetlinkInterfaceTable&) = delete;

  Result<void> read(std::vector<InterfaceRow>& rows) override;

 private:
  bool dump(std::vector<InterfaceRow>& rows);
  // After the whole dump is read: the backing devices the kernel did not name, from /sys.
  void add_rows(std::vector<InterfaceRow>& rows);
  void close_socket();

  std::string sys_root_;
  SysfsInterfaceTable fallback_;
  int socket_ = -1;
  std::uint32_t sequence_ = 0;
  std::vector<char> buffer_;
  std::vector<NetlinkLink> links_;  // kept between reads for its capacity
  // Backing devices read from /sys, by interface index: a device never changes under an index.
  std::unordered_map<int, std::optional<std::string>> sysfs_devices_;
  std::vector<int> seen_indexes_;
};

}  // namespace twl

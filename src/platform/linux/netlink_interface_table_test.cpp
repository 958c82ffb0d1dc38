#include "platform/linux/netlink_interface_table.h"

#include <gtest/gtest.h>

#include <map>

namespace twl {
namespace {

std::map<std::string, InterfaceRow> by_alias(const std::vector<InterfaceRow>& rows) {
  std::map<std::string, InterfaceRow> out;
  for (const auto& row : rows) out[std::get<std::string>(row.alias)] = row;
  return out;
}

// The two readers of this machine's table tell the same story: the same interfaces, the same
// filter inputs, the same sharing of backing devices, and counters that only moved forward.
TEST(NetlinkInterfaceTable, AgreesWithTheFilesUnderSys) {
  std::vector<InterfaceRow> from_files, from_netlink;
  ASSERT_TRUE(SysfsInterfaceTable().read(from_files).ok());
  NetlinkInterfaceTable netlink;
  ASSERT_TRUE(netlink.read(from_netlink).ok());
  ASSERT_TRUE(netlink.read(from_netlink).ok()) << "the socket is reused";

  auto files = by_alias(from_files), links = by_alias(from_netlink);
  ASSERT_EQ(files.size(), links.size());
  ASSERT_FALSE(links.empty());
  for (const auto& [name, file_row] : files) {
    ASSERT_TRUE(links.contains(name)) << name;
    const auto& link_row = links.at(name);
    EXPECT_EQ(link_row.connected, file_row.connected) << name;
    EXPECT_EQ(link_row.physical_address_length, file_row.physical_address_length) << name;
    EXPECT_EQ(link_row.receive_link_speed, file_row.receive_link_speed) << name;
    EXPECT_GE(link_row.in_octets, file_row.in_octets) << name;
    EXPECT_GE(link_row.out_octets, file_row.out_octets) << name;
    for (const auto& [other, other_file_row] : files) {
      if (other == name || file_row.receive_link_speed == 0) continue;
      EXPECT_EQ(link_row.group_key == links.at(other).group_key,
                file_row.group_key == other_file_row.group_key)
          << name << " and " << other;
    }
  }
}

}  // namespace
}  // namespace twl

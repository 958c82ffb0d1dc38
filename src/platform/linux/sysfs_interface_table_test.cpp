/*
 * Checks the table reader through the totals that InterfaceList computes from its rows, mostly on
 * small made-up sysfs trees. add writes one interface into a tree, and read_totals reads the tree
 * into a list and returns the totals. Calling read_totals again with the same list shows how a
 * changed tree moves them. Two further tests read the machine's own table and compare group keys.
 */
#include "platform/linux/sysfs_interface_table.h"

#include <gtest/gtest.h>

#include "platform/linux/interface_row_mapping.h"
#include "support/fixture_tree.h"

namespace twl {
namespace {

// The defaults describe an interface that counts once it has a device, so a case spells out just
// what differs. Flags 0x1003 leave the loopback bit 0x8 clear, while 0x9 sets it.
struct Interface {
  std::string name;
  std::string device;  // "" for a virtual device
  std::string operstate = "up";
  std::uint64_t rx = 0, tx = 0;
  std::string flags = "0x1003";
  std::string addr_len = "6";
};

// Laid out like the kernel's tree: /sys/class/net/<name> links into /sys/devices, and the
// interface's `device` link points back up to its hardware device.
void add(const test_support::FixtureTree& sys, const Interface& i) {
  std::string dir =
      (i.device.empty() ? "devices/virtual" : "devices/" + i.device) + "/net/" + i.name;
  sys.write(dir + "/operstate", i.operstate + "\n");
  sys.write(dir + "/addr_len", i.addr_len + "\n");
  sys.write(dir + "/flags", i.flags + "\n");
  sys.write(dir + "/statistics/rx_bytes", std::to_string(i.rx) + "\n");
  sys.write(dir + "/statistics/tx_bytes", std::to_string(i.tx) + "\n");
  // Leaving this link out is what makes an interface virtual to the reader: sysfs_backing_device
  // then returns nothing.
  if (!i.device.empty()) sys.link(dir + "/device", "../../../" + i.device);
  sys.link("class/net/" + i.name, "../../" + dir);
}

// When the read fails the list is not touched, so the totals returned are those of its last
// applied table.
NetworkTotals read_totals(InterfaceList& list, const std::string& root) {
  SysfsInterfaceTable table(root);
  std::vector<InterfaceRow> rows;
  if (table.read(rows).ok()) list.apply_table(rows);
  return list.totals();
}

TEST(SysfsInterfaceTable, FixtureTrees) {
  // Its counts of 500 appear in no expected sum, so a loopback that slipped through would show up
  // at once.
  const Interface lo{"lo", "", "unknown", 500, 500, "0x9"};
  struct Case {
    const char* name;
    std::vector<Interface> interfaces;
    std::uint64_t received, sent;
  };
  // Distinct counts tell which interface was counted: 3000 is 1000 + 2000, and where eth0 and
  // eth0p1 share pci-1 both 1000 and 50 drop out, leaving 2000.
  const std::vector<Case> cases = {
      {"no row passes: loopback, virtual, down, no address",
       {lo,
        {"ifb0", "", "down", 7, 7, "0x82"},
        {"veth1", "", "up", 9, 9},
        {"eth1", "pci-1", "down", 11, 11},
        {"eth2", "pci-2", "lowerlayerdown", 13, 13},
        {"sit0", "pci-3", "unknown", 17, 17, "0x1003", "0"}},
       0,
       0},
      {"the physical interfaces count",
       {lo, {"eth0", "pci-1", "up", 1000, 100}, {"wlan0", "pci-2", "dormant", 2000, 200}},
       3000,
       300},
      {"two adapters on one device are both left out",
       {{"eth0", "pci-1", "up", 1000, 100},
        {"eth0p1", "pci-1", "up", 50, 5},
        {"wlan0", "pci-2", "up", 2000, 200}},
       2000,
       200},
      {"an invalid alias is left out, the others count",
       {{"eth\xff", "pci-1", "up", 1000, 100}, {"wlan0", "pci-2", "up", 2000, 200}},
       2000,
       200},
      {"a loopback flag on a hardware device means no link speed",
       {{"eth0", "pci-1", "up", 1000, 100, "0x9"}},
       0,
       0},
  };
  for (const auto& c : cases) {
    // A new tree and a new list for each case, so that no interface or count carries over.
    test_support::FixtureTree sys;
    for (const auto& i : c.interfaces) add(sys, i);
    InterfaceList list;
    auto totals = read_totals(list, sys.root());
    EXPECT_EQ(totals.received, c.received) << c.name;
    EXPECT_EQ(totals.sent, c.sent) << c.name;
  }
}

TEST(SysfsInterfaceTable, AnInterfaceThatGoesAwayLowersTheTotalsByItsCounts) {
  test_support::FixtureTree sys;
  add(sys, {"eth0", "pci-1", "up", 1000, 100});
  // 1 << 40 does not fit in 32 bits, so a counter narrowed on its way to the totals would fail the
  // test.
  add(sys, {"usb0", "usb-1", "up", 1ull << 40, 77});
  InterfaceList list;
  auto first = read_totals(list, sys.root());
  EXPECT_EQ(first.received, 1000 + (1ull << 40));

  // The reader finds interfaces by listing class/net, so without this entry usb0 yields no row.
  sys.remove("class/net/usb0");
  auto second = read_totals(list, sys.root());
  EXPECT_EQ(first.received - second.received, 1ull << 40);
  EXPECT_EQ(first.sent - second.sent, 77u);

  // A table that cannot be read leaves the list as it was.
  sys.remove("class/net");
  auto third = read_totals(list, sys.root());
  EXPECT_EQ(third.received, second.received);
  EXPECT_EQ(third.sent, second.sent);
}

TEST(SysfsInterfaceTable, TheRealTableReads) {
  SysfsInterfaceTable table;
  std::vector<InterfaceRow> rows;
  ASSERT_TRUE(table.read(rows).ok());
  EXPECT_FALSE(rows.empty());  // every Linux system has at least the loopback device
}

// The two paths differ in a single digit, 03 against 04, and must still give different keys.
TEST(GroupKey, SameDeviceSameKeyOtherDeviceOtherKey) {
  EXPECT_EQ(group_key_of("/sys/devices/pci0000:00/0000:00:03.0"),
            group_key_of("/sys/devices/pci0000:00/0000:00:03.0"));
  EXPECT_NE(group_key_of("/sys/devices/pci0000:00/0000:00:03.0"),
            group_key_of("/sys/devices/pci0000:00/0000:00:04.0"));
}

}  // namespace
}  // namespace twl

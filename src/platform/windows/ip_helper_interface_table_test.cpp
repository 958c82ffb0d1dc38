#include "platform/windows/ip_helper_interface_table.h"

#include <gtest/gtest.h>
//
#include <winsock2.h>
#include <ws2tcpip.h>
//
#include <iphlpapi.h>
#include <netioapi.h>

#include <map>
#include <memory>

namespace twl {
namespace {

GUID guid(unsigned long data1, unsigned short data2) {
  return GUID{data1, data2, 0x3, {1, 2, 3, 4, 5, 6, 7, 8}};
}

MIB_IF_ROW2 fixture_row(const wchar_t* alias, GUID id, std::uint64_t in, std::uint64_t out) {
  MIB_IF_ROW2 row{};
  wcsncpy(row.Alias, alias, IF_MAX_STRING_SIZE);
  row.InterfaceGuid = id;
  row.TransmitLinkSpeed = row.ReceiveLinkSpeed = 1'000'000'000;
  row.MediaConnectState = MediaConnectStateConnected;
  row.PhysicalAddressLength = 6;
  row.InOctets = in;
  row.OutOctets = out;
  return row;
}

// The filter on rows mapped from MIB_IF_ROW2: every rule sees the field it is about.
TEST(IpHelperInterfaceTable, RowsMapOntoTheFilter) {
  std::vector<MIB_IF_ROW2> table = {
      fixture_row(L"Ethernet", guid(1, 10), 100, 10),
      fixture_row(L"Wi-Fi", guid(2, 20), 1000, 200),
      fixture_row(L"no speed", guid(3, 30), 1, 1),
      fixture_row(L"unplugged", guid(4, 40), 1, 1),
      fixture_row(L"no address", guid(5, 50), 1, 1),
      // Same GUID but the first field: one adapter seen twice, both left out.
      fixture_row(L"twin a", guid(6, 60), 1, 1),
      fixture_row(L"twin b", guid(7, 60), 1, 1),
  };
  table[2].TransmitLinkSpeed = table[2].ReceiveLinkSpeed = 0;
  table[3].MediaConnectState = MediaConnectStateDisconnected;
  table[4].PhysicalAddressLength = 0;
  std::vector<InterfaceRow> rows;
  for (const auto& row : table) rows.push_back(interface_row(row));
  InterfaceList list;
  list.apply_table(rows);
  EXPECT_EQ(list.total_received(), 1100u);
  EXPECT_EQ(list.total_sent(), 210u);
  ASSERT_EQ(list.entries().size(), 2u);
  EXPECT_TRUE(list.entries().contains("Wi-Fi"));

  // An alias that is not valid UTF-16 leaves that row out alone.
  table[1].Alias[1] = 0xD800;
  rows[1] = interface_row(table[1]);
  list.apply_table(rows);
  EXPECT_EQ(list.total_received(), 100u);
}

// The system's own table, as Wine reports it: the backend returns every row, each mapped as
// above, and the totals are the sums over the rows that pass.
TEST(IpHelperInterfaceTable, ReadsTheSystemTable) {
  IpHelperInterfaceTable table;
  std::vector<InterfaceRow> rows;
  ASSERT_TRUE(table.read(rows).ok());
  ASSERT_FALSE(rows.empty());

  MIB_IF_TABLE2* raw = nullptr;
  ASSERT_EQ(GetIfTable2(&raw), static_cast<DWORD>(NO_ERROR));
  std::unique_ptr<MIB_IF_TABLE2, decltype(&FreeMibTable)> reference(raw, FreeMibTable);
  ASSERT_EQ(rows.size(), reference->NumEntries);

  std::map<std::string, std::pair<std::uint64_t, std::uint64_t>> passing;
  for (ULONG i = 0; i < reference->NumEntries; ++i) {
    const MIB_IF_ROW2& r = reference->Table[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].connected, r.MediaConnectState != MediaConnectStateDisconnected);
    EXPECT_EQ(rows[i].physical_address_length, r.PhysicalAddressLength);
    EXPECT_EQ(rows[i].group_key[0], r.InterfaceGuid.Data2);
    EXPECT_GE(r.InOctets, rows[i].in_octets);  // counters only grow between the two reads
    bool has_speed = r.TransmitLinkSpeed != 0 || r.ReceiveLinkSpeed != 0;
    bool counts = has_speed && r.MediaConnectState != MediaConnectStateDisconnected &&
                  r.PhysicalAddressLength != 0;
    auto alias = decode_alias(rows[i].alias);
    ASSERT_TRUE(alias.has_value());
    if (counts) passing[*alias] = {rows[i].in_octets, rows[i].out_octets};
  }
  InterfaceList list;
  list.apply_table(rows);
  NetworkTotals expected;
  for (const auto& [alias, octets] : passing) {
    EXPECT_TRUE(list.entries().contains(alias)) << alias;
    expected.received += octets.first;
    expected.sent += octets.second;
  }
  // Wine gives every adapter a GUID of its own, so no group is left out here.
  EXPECT_EQ(list.total_received(), expected.received);
  EXPECT_EQ(list.total_sent(), expected.sent);
}

}  // namespace
}  // namespace twl

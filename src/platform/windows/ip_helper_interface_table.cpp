/*
 * Takes a snapshot of the system's interface table and copies each row into a neutral form that
 * needs no Windows types. `read` owns the table the system allocates and frees it after the copy,
 * and `interface_row` does the field mapping for it.
 */
#include "platform/windows/ip_helper_interface_table.h"

// winsock2 before iphlpapi, or the IP Helper headers miss their address types.
#include <winsock2.h>
#include <ws2tcpip.h>
//
#include <iphlpapi.h>
#include <netioapi.h>

#include <memory>
#include <string>

namespace twl {

InterfaceRow interface_row(const MIB_IF_ROW2& row) {
  InterfaceRow out;
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  const auto* alias = reinterpret_cast<const char16_t*>(row.Alias);
  out.alias = std::u16string(alias, alias + sizeof row.Alias / sizeof row.Alias[0]);
  const GUID& guid = row.InterfaceGuid;
  out.group_key = {guid.Data2,    guid.Data3,    guid.Data4[0], guid.Data4[1], guid.Data4[2],
                   guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]};
  out.transmit_link_speed = row.TransmitLinkSpeed;
  out.receive_link_speed = row.ReceiveLinkSpeed;
  // Only an explicit disconnect counts: an unknown media state is taken as connected.
  out.connected = row.MediaConnectState != MediaConnectStateDisconnected;
  out.physical_address_length = row.PhysicalAddressLength;
  out.in_octets = row.InOctets;
  out.out_octets = row.OutOctets;
  return out;
}

Result<void> IpHelperInterfaceTable::read(std::vector<InterfaceRow>& rows) {
  MIB_IF_TABLE2* raw = nullptr;
  DWORD status = GetIfTable2(&raw);
  if (status != NO_ERROR || !raw)
    return Error{"GetIfTable2 failed (error " + std::to_string(status) + ")"};
  std::unique_ptr<MIB_IF_TABLE2, decltype(&FreeMibTable)> table(raw, FreeMibTable);
  // Cleared only once the call has succeeded, so a failed read leaves the caller's earlier rows as
  // they were.
  rows.clear();
  rows.reserve(table->NumEntries);
  for (ULONG i = 0; i < table->NumEntries; ++i) rows.push_back(interface_row(table->Table[i]));
  return {};
}

}  // namespace twl

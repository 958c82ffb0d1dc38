#pragma once
// The interface table from IP Helper's GetIfTable2, one neutral row per MIB_IF_ROW2.
#include "platform/interface_table.h"

struct _MIB_IF_ROW2;

namespace twl {

class IpHelperInterfaceTable final : public InterfaceTable {
 public:
  Result<void> read(std::vector<InterfaceRow>& rows) override;
};

// One row as the filter sees it: the alias field as it is (NUL-padded UTF-16), the group key
// from the interface GUID without its first 32-bit field (Data2, Data3 and the eight bytes of
// Data4), the link speeds, disconnected or not, the hardware address length and the octets.
InterfaceRow interface_row(const _MIB_IF_ROW2& row);

}  // namespace twl

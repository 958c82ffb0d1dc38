#pragma once
// What Linux tells about a network interface, and how that becomes a neutral interface row.
#include <cstdint>
#include <optional>
#include <string>

#include "core/network.h"

namespace twl {

struct LinkFacts {
  std::string name;
  bool operstate_down = false;  // "down", "lowerlayerdown" or "notpresent"
  std::uint64_t address_length = 0;
  bool loopback = false;                      // IFF_LOOPBACK
  std::optional<std::string> backing_device;  // identity of the hardware device, if any
  std::uint64_t rx_bytes = 0;
  std::uint64_t tx_bytes = 0;
};

InterfaceRow interface_row(const LinkFacts& facts);

// Ten values drawn from a backing device's identity.
GroupKey group_key_of(std::string_view device_identity);

}  // namespace twl

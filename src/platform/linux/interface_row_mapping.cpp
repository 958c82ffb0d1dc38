// How a Linux network interface becomes an interface row:
// - alias: the interface name (bytes; one that is not UTF-8 is left out by the filter);
// - link speed: only an interface with a backing hardware device that is not the loopback
//   device reports one. Its figure is never read, since only "none" matters, so it is set to
//   the largest value. Virtual devices (bridges, tunnels, veth, ifb) report none;
// - connected: operational state "down", "lowerlayerdown" or "notpresent" counts as
//   disconnected; "up", "dormant", "testing" and "unknown" do not;
// - physical address length: the hardware address length;
// - group key: from the backing device's identity, so two interfaces on one hardware device
//   share it and are both left out, like rows that share an interface GUID;
// - octets: the 64-bit received and transmitted byte counters.
#include "platform/linux/interface_row_mapping.h"

#include <algorithm>

namespace twl {

InterfaceRow interface_row(const LinkFacts& facts) {
  constexpr std::uint64_t unknown_link_speed = UINT64_MAX;
  const bool has_link_speed = facts.backing_device && !facts.loopback;
  InterfaceRow row;
  row.alias = facts.name;
  row.group_key = facts.backing_device ? group_key_of(*facts.backing_device) : GroupKey{};
  row.transmit_link_speed = row.receive_link_speed = has_link_speed ? unknown_link_speed : 0;
  row.connected = !facts.operstate_down;
  row.physical_address_length =
      static_cast<std::uint32_t>(std::min<std::uint64_t>(facts.address_length, 32));
  row.in_octets = facts.rx_bytes;
  row.out_octets = facts.tx_bytes;
  return row;
}

GroupKey group_key_of(std::string_view device_identity) {
  // Two independent 64-bit FNV-1a hashes give the ten values; a collision between two real
  // device identities is not a practical concern.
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

}  // namespace twl

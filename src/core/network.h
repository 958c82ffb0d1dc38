#pragma once
// Per-interface byte counters of the physical network interfaces, and the interface filter that
// decides which rows of the system's interface table count.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <variant>

namespace twl {

// Identity of the hardware behind a row: rows that share it are left out together.
using GroupKey = std::array<std::uint16_t, 10>;

// One row of the system's interface table, in neutral form.
struct InterfaceRow {
  // UTF-16 code units (a fixed field, possibly NUL-padded) or bytes meant as UTF-8.
  std::variant<std::u16string, std::string> alias;
  GroupKey group_key{};
  std::uint64_t transmit_link_speed = 0;
  std::uint64_t receive_link_speed = 0;
  bool connected = false;
  std::uint32_t physical_address_length = 0;
  std::uint64_t in_octets = 0;
  std::uint64_t out_octets = 0;
};

// The alias up to its first NUL as UTF-8, or nothing when it is not valid text.
std::optional<std::string> decode_alias(const std::variant<std::u16string, std::string>& alias);

struct InterfaceEntry {
  std::uint64_t received = 0;
  std::uint64_t sent = 0;
  bool seen = false;
};

struct NetworkTotals {
  std::uint64_t received = 0;
  std::uint64_t sent = 0;
};

class InterfaceList {
 public:
  // Applies one successful read of the whole table: entries are updated, added, and removed
  // when the table no longer lists them. A failed read is simply not applied.
  void apply_table(std::span<const InterfaceRow> rows);

  // Sums that wrap around in 64 bits, like the counters themselves.
  NetworkTotals totals() const;
  std::uint64_t total_received() const { return totals().received; }
  std::uint64_t total_sent() const { return totals().sent; }

  const std::map<std::string, InterfaceEntry>& entries() const { return entries_; }

 private:
  std::map<std::string, InterfaceEntry> entries_;
};

}  // namespace twl

#pragma once
// Per-interface byte counters of the physical network interfaces.
#include <cstdint>

namespace twl {

class InterfaceList {
 public:
  std::uint64_t total_received() const { return 0; }
  std::uint64_t total_sent() const { return 0; }
};

}  // namespace twl

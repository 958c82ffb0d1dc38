#pragma once
// The system's table of network interfaces.
#include <vector>

#include "core/network.h"

namespace twl {

class InterfaceTable {
 public:
  virtual ~InterfaceTable() = default;
  // Replaces `rows` with the whole table, in the system's order; false when the table cannot
  // be read at all.
  virtual bool read(std::vector<InterfaceRow>& rows) = 0;
};

}  // namespace twl

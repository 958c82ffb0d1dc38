#pragma once
// The system's table of network interfaces.
#include <vector>

#include "core/network.h"
#include "core/result.h"

namespace twl {

class InterfaceTable {
 public:
  virtual ~InterfaceTable() = default;
  // Replaces `rows` with the whole table, in the system's order (a buffer the caller keeps
  // between reads); fails when the table cannot be read at all.
  virtual Result<void> read(std::vector<InterfaceRow>& rows) = 0;
};

}  // namespace twl

#pragma once
// Start at logon for the current user.
#include "core/result.h"

namespace twl {

class Autostart {
 public:
  virtual ~Autostart() = default;
  virtual bool is_enabled() const = 0;
  virtual Result<void> enable() const = 0;
  virtual Result<void> disable() const = 0;
};

}  // namespace twl

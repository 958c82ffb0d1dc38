#pragma once
// Start at logon for the current user.
#include <string>

namespace twl {

class Autostart {
 public:
  virtual ~Autostart() = default;
  virtual bool is_enabled() const = 0;
  // Both answer an error text, empty on success.
  virtual std::string enable() const = 0;
  virtual std::string disable() const = 0;
};

}  // namespace twl

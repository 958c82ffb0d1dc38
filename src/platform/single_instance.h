#pragma once
// One running instance per user: the first launch holds a lock and hears later launches, which
// hand their arguments over and end.
#include <functional>
#include <string>

#include "core/handover.h"
#include "core/result.h"

namespace twl {

class InstanceLock {
 public:
  enum class Role { Primary, Secondary, Failed };

  virtual ~InstanceLock() = default;
  virtual Role role() const = 0;
  // Why the lock could not be taken, for Role::Failed.
  virtual const std::string& error() const = 0;
  // Primary: calls `handler` on a thread of the lock's own for each complete hand-over.
  virtual void listen(std::function<void(const HandOver&)> handler) = 0;
  // Secondary: hands this launch over to the running instance.
  virtual Result<void> hand_over(const HandOver& handover) const = 0;
};

}  // namespace twl

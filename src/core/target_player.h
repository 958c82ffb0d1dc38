#pragma once
// The player whose media session the island follows, as the main panel last set it. Empty
// until the main panel sends its stored choice; empty counts as "netease".
#include <mutex>
#include <string>

namespace twl {

class TargetPlayer {
 public:
  void set(std::string player) {
    std::lock_guard lock(mutex_);
    player_ = std::move(player);
  }
  // The value exactly as last set.
  std::string get() const {
    std::lock_guard lock(mutex_);
    return player_;
  }
  // The player a session lookup follows.
  std::string for_lookup() const {
    std::lock_guard lock(mutex_);
    return player_.empty() ? std::string("netease") : player_;
  }

 private:
  mutable std::mutex mutex_;
  std::string player_;
};

}  // namespace twl

#pragma once
// The player whose media session the island follows, as the main panel last set it.
#include <mutex>
#include <string>

namespace twl {

class TargetPlayer {
 public:
  void set(std::string player) {
    std::lock_guard lock(mutex_);
    player_ = std::move(player);
  }
  std::string get() const {
    std::lock_guard lock(mutex_);
    return player_;
  }

 private:
  mutable std::mutex mutex_;
  std::string player_ = "netease";
};

}  // namespace twl

#pragma once
// The player whose media session the island follows, as the main panel last set it. Empty
// until the main panel sends its stored choice; empty counts as "netease". With "any" it also
// holds what the host remembers of the sessions it has seen.
#include <mutex>
#include <string>

#include "core/media_session.h"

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
  bool follows_any() const { return for_lookup() == any_player; }
  // When each session began playing, learnt at each lookup while "any" is chosen.
  SessionMemory& any_sessions() const { return sessions_; }

 private:
  mutable std::mutex mutex_;
  std::string player_;
  mutable SessionMemory sessions_;
};

}  // namespace twl

#pragma once
// One running instance per user: a lock file held with flock and a unix socket for hand-overs,
// both mode 0600 in a 0700 folder of the user's own ($XDG_RUNTIME_DIR).
#include <functional>
#include <memory>
#include <string>

#include "core/handover.h"

namespace twl {

class SingleInstance {
 public:
  enum class Role { Primary, Secondary, Failed };

  // Takes the lock named after `app_id` in `runtime_dir`. Primary: this process keeps the lock
  // and listens for hand-overs. Secondary: another process holds it.
  SingleInstance(std::string runtime_dir, std::string app_id);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  Role role() const { return role_; }
  const std::string& error() const { return error_; }

  // Primary: answers every hand-over on a detached thread, calling `handler` there. Only peers of
  // the same user are heard.
  void listen(std::function<void(const HandOver&)> handler);

  // Secondary: sends the hand-over; false when the running instance could not be reached.
  bool hand_over(const HandOver& handover) const;

  std::string socket_path() const;

 private:
  std::string dir_;
  std::string app_id_;
  Role role_ = Role::Failed;
  std::string error_;
  int lock_fd_ = -1;
  int listen_fd_ = -1;
  bool listening_ = false;
};

// The user's runtime folder: $XDG_RUNTIME_DIR, else a 0700 folder of ours under /tmp that is
// checked to be a real folder owned by us. Empty with `error` set when neither is safe.
std::string user_runtime_dir(std::string& error);

}  // namespace twl

#pragma once
// One running instance per user: a lock file held with flock and a unix socket for hand-overs,
// both mode 0600 in a folder that only this user can write to ($XDG_RUNTIME_DIR when it is one,
// else a private folder of ours under /tmp).
#include <chrono>
#include <functional>
#include <string>

#include "core/handover.h"
#include "core/result.h"
#include "platform/linux/unique_fd.h"
#include "platform/single_instance.h"

namespace twl {

// The listener gives a peer this long for its whole message, however it trickles in.
inline constexpr std::chrono::milliseconds handover_message_deadline{2000};
// A launch gives up handing over after this long in all: connecting (the running instance may
// still be binding its socket, or its queue may be full), sending and waiting for the receipt.
inline constexpr std::chrono::milliseconds handover_launch_deadline{5000};
// Hand-overs read at the same time; further peers wait in the listen queue.
inline constexpr int max_handover_peers = 16;

// The two deadlines above; tests shorten them to see them pass.
struct HandoverDeadlines {
  std::chrono::milliseconds message = handover_message_deadline;
  std::chrono::milliseconds launch = handover_launch_deadline;
};

class SingleInstance final : public InstanceLock {
 public:
  // Takes the lock named after `app_id` in `runtime_dir`. Primary: this process keeps the lock
  // and listens for hand-overs. Secondary: another process holds it.
  SingleInstance(std::string runtime_dir, std::string app_id, HandoverDeadlines deadlines = {});
  ~SingleInstance() override;
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  Role role() const override { return role_; }
  const std::string& error() const override { return error_; }

  // Primary: answers hand-overs on a detached thread, calling `handler` there for each complete
  // one. Only peers of the same user are heard; a slow peer is dropped at its deadline and does
  // not hold up the others (`deadlines.message`); an accept error (out of file handles, say) only
  // pauses the listener.
  void listen(std::function<void(const HandOver&)> handler) override;

  // Secondary: sends the hand-over to the running instance, which must belong to this user, and
  // waits for its receipt, within `deadlines.launch`.
  Result<void> hand_over(const HandOver& handover) const override;

  std::string socket_path() const;

 private:
  std::string dir_;
  std::string app_id_;
  HandoverDeadlines deadlines_;
  Role role_ = Role::Failed;
  std::string error_;
  UniqueFd lock_fd_;
  UniqueFd listen_fd_;  // until a listener takes it
  UniqueFd stop_fd_;    // write end of the listener's stop pipe: closing it ends the listener
};

struct RuntimeDir {
  Result<std::string> path;  // the folder, or why there is no safe one
  std::string notice;        // set when $XDG_RUNTIME_DIR was passed over, and why
};

// `xdg_runtime_dir` (null when unset) is used only when it is a folder owned by this user that
// no one else can write to; otherwise `fallback` is made (0700) and used if it is a real folder,
// owned by this user, with no rights for anyone else.
RuntimeDir choose_runtime_dir(const char* xdg_runtime_dir, const std::string& fallback);

// From the environment; the fallback is /tmp/tidewell-<uid>.
RuntimeDir user_runtime_dir();

}  // namespace twl

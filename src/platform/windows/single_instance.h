#pragma once
// One running instance per user: a named mutex in the session's namespace plus a named pipe
// for hand-overs, both named after the application and the user's SID, the pipe open to that
// user only (its DACL grants nobody else) and to local clients only.
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "core/handover.h"
#include "platform/single_instance.h"

namespace twl {

// The listener gives a peer this long for its whole message; a launch gives up handing over
// after `windows_handover_launch_deadline` in all.
inline constexpr std::chrono::milliseconds windows_handover_message_deadline{2000};
inline constexpr std::chrono::milliseconds windows_handover_launch_deadline{5000};

class WindowsSingleInstance final : public InstanceLock {
 public:
  explicit WindowsSingleInstance(std::wstring app_id);
  // Stops the listener and waits for it.
  ~WindowsSingleInstance() override;
  WindowsSingleInstance(const WindowsSingleInstance&) = delete;
  WindowsSingleInstance& operator=(const WindowsSingleInstance&) = delete;

  Role role() const override { return role_; }
  const std::string& error() const override { return error_; }
  const std::wstring& pipe_name() const { return pipe_name_; }

  // Primary: answers hand-overs on a thread of its own, calling `handler` there for each
  // complete one. A peer that does not send its message within the deadline is dropped.
  void listen(std::function<void(const HandOver&)> handler) override;

  // Secondary: sends the hand-over and waits for the running instance's receipt.
  Result<void> hand_over(const HandOver& handover) const override;

 private:
  void serve(std::function<void(const HandOver&)> handler);

  std::wstring mutex_name_;
  std::wstring pipe_name_;
  std::wstring user_sid_;
  Role role_ = Role::Failed;
  std::string error_;
  void* mutex_ = nullptr;       // HANDLE
  void* stop_event_ = nullptr;  // HANDLE
  std::thread listener_;
};

}  // namespace twl

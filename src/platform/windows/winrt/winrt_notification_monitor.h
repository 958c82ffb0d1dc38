#pragma once
// The notification store's feed on Windows: the user notification listener polled for toasts
// (its change event does not work for a program without a package). At each poll the newest
// toast, when it is newer than any seen before, is read once (display name, application id, the
// texts of its "ToastGeneric" binding) and added to the store; the listener is asked for afresh
// every time, and every wait is bounded.
#include <chrono>
#include <cstdint>

#include "core/notification.h"
#include "platform/windows/winrt/abi_notifications.h"

namespace twl {

struct WinrtNotificationMonitorOptions {
  std::chrono::milliseconds poll_interval{1000};
  // The listener class missing (an older system, or none at all): ask again only this often.
  std::chrono::milliseconds retry_when_unavailable{30000};
  // How long the start waits for the first poll to end.
  std::chrono::milliseconds wait_for_first_attempt{0};
};

enum class ToastPoll {
  unavailable,  // the listener cannot be reached
  refused,      // the toasts cannot be fetched (access not granted, among other causes)
  polled,
};

// One poll: adds the newest toast to `store` when its identifier is above `newest_seen`, which
// it then becomes (also when the toast yields no texts: it has been looked at).
ToastPoll poll_toasts_once(NotificationStore& store, std::uint32_t& newest_seen);
// The same with a listener at hand.
ToastPoll poll_listener(abi::NotificationListener* listener, NotificationStore& store,
                        std::uint32_t& newest_seen);

// Polls on a detached thread until the process ends. False when no thread could be created.
bool start_winrt_notification_monitor(NotificationStore& store,
                                      const WinrtNotificationMonitorOptions& options = {});

}  // namespace twl

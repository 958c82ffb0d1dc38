// Under Wine the user notification listener does not exist: the monitor must say so, start all
// the same, and leave the store empty; a real system's notifications are not reachable here.
#include "platform/windows/winrt/winrt_notification_monitor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/windows/winrt/activation.h"

namespace twl {
namespace {

TEST(WinrtNotificationMonitor, WithoutTheListenerOnePollFindsItUnavailable) {
  NotificationStore store;
  std::uint32_t newest_seen = 0;
  ToastPoll poll = ToastPoll::polled;
  in_multithreaded_apartment([&] { poll = poll_toasts_once(store, newest_seen); });
  EXPECT_EQ(poll, ToastPoll::unavailable);
  EXPECT_EQ(newest_seen, 0u);
  EXPECT_TRUE(store.items().empty());
}

TEST(WinrtNotificationMonitor, StartsAndStaysEmptyWithoutTheListener) {
  // Lives with the detached monitor until the process ends.
  static NotificationListener listener;
  WinrtNotificationMonitorOptions options;
  options.poll_interval = std::chrono::milliseconds(20);
  options.retry_when_unavailable = std::chrono::milliseconds(20);
  options.wait_for_first_attempt = std::chrono::seconds(10);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(start_winrt_notification_monitor(listener.store, options));
  // The start waited for the first poll, which failed at once.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_TRUE(listener.store.items().empty());
  EXPECT_FALSE(fetch_latest_notification(listener.memory, listener.store.items()).has_value());
}

}  // namespace
}  // namespace twl

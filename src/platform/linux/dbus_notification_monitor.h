#pragma once
// The notification store's feed on Linux: a monitor on the D-Bus session bus that sees every
// org.freedesktop.Notifications.Notify call, whether or not a notification daemon runs. It
// watches on a connection of its own and never owns the notifications name, so the desktop's
// own daemon keeps receiving every notification.
#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "core/notification.h"

namespace twl {

// Texts longer than this are cut: the island shows a line, and a store of a hundred must stay
// small whatever other programs send.
inline constexpr std::size_t notification_text_limit = 8 * 1024;

// A Notify call's arguments as a store item: the summary and the body (markup removed,
// entities decoded) are the text elements, empty ones left out; an empty application name is
// unknown; `desktop_entry` is the hint of that name, when a text.
NotificationItem notification_item_from_notify(std::string_view app_name, std::string_view summary,
                                               std::string_view body,
                                               std::optional<std::string_view> desktop_entry);

struct NotificationMonitorOptions {
  std::string bus_address;  // empty: the session bus the environment names, found afresh each time
  std::chrono::milliseconds reconnect_delay = std::chrono::seconds(2);
  // How long the start waits for the first attempt to watch to end (watching, or failed).
  std::chrono::milliseconds wait_for_first_attempt{0};
  // Told whether the bus lets the monitor watch, when it answers; may be null.
  std::atomic<NotificationAccess>* access = nullptr;
};

// Starts the monitor on a detached thread that runs until the process ends; it connects again
// when the bus drops it. A bus that refuses monitoring leaves the store empty and says so once
// on standard error, and in `options.access`. False when no thread could be created.
bool start_dbus_notification_monitor(NotificationStore& store,
                                     const NotificationMonitorOptions& options = {});

}  // namespace twl

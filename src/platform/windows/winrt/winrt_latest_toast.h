#pragma once
// `fetch_latest_notification` on Windows: the system keeps the toasts itself, so they are read
// only when the island asks. At each call the user notification listener is got afresh, its
// access request is started (never waited for), and the toasts now in the store are listed;
// only their identifiers are read, and the rest of the newest alone once the island's memory
// claims it. Nothing runs between calls: a toast dismissed before the next call is never seen.
// Every wait is bounded.
#include <optional>

#include "core/notification.h"
#include "platform/windows/winrt/abi_notifications.h"

namespace twl {

// The island's answer, or nothing for any failure (the listener missing, access refused, no
// new toast, a toast without texts). Runs in the multithreaded apartment. `language` is that of
// the fallback app name.
std::optional<NotificationRecord> fetch_latest_toast(NotificationMemory& memory, Language language);

// The same on the listener's statics at hand; the caller is in the multithreaded apartment.
std::optional<NotificationRecord> fetch_latest_toast(abi::NotificationListenerStatics* statics,
                                                     NotificationMemory& memory, Language language);

// The island's access to the toasts as the user's privacy choice has it now: refused while the
// user's switch is off or the request was denied; unknown when the listener cannot be had or the
// user has not chosen yet. Runs in the multithreaded apartment.
NotificationAccess toast_access();
NotificationAccess toast_access(abi::NotificationListenerStatics* statics);

}  // namespace twl

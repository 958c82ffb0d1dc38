#pragma once
// The notification listener's rule: which notification of the store is new, and the record the
// island gets for it.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "core/language.h"

namespace twl {

// One notification as the store holds it. Identifiers grow in arrival order; 0 is never used.
struct NotificationItem {
  std::uint32_t id = 0;
  std::optional<std::string> app_name;  // nothing when the display name cannot be read
  std::optional<std::string> aumid;     // nothing when the posting application is unknown
  std::vector<std::string> texts;       // the text elements in order
};

struct NotificationRecord {
  std::string app_name;
  std::string title;
  std::string body;
  std::string aumid;

  bool operator==(const NotificationRecord&) const = default;
};

// {"app_name", "title", "body", "aumid"}, in that order.
Json notification_record_json(const NotificationRecord& record);

// The last reported identifier and the baseline flag, process-wide. Both live in one atomic word
// so that the test "newer than the last one?" and the update are a single step: two overlapping
// calls can never both claim the same notification.
class NotificationMemory {
 public:
  // True when `newest` is to be reported now. 0 (an empty store) leaves the memory alone; the
  // first non-zero identifier only becomes the baseline.
  bool claim(std::uint32_t newest);

 private:
  static constexpr std::uint64_t baseline_bit = std::uint64_t{1} << 32;
  std::atomic<std::uint64_t> state_{0};
};

// One call of `fetch_latest_notification` on the store's current items. The newest item is
// claimed before its texts are looked at, so one that yields no record (no text, or the chat
// client's own texts) counts as reported all the same. `language` is that of the fallback app
// name ("系统通知") of an item whose sender is unknown.
std::optional<NotificationRecord> fetch_latest_notification(NotificationMemory& memory,
                                                            std::span<const NotificationItem> items,
                                                            Language language);

// The record for an item already claimed: nothing when it has no text or is the chat client's.
// For a system that keeps the notifications itself and is read only once the newest is claimed.
std::optional<NotificationRecord> notification_record(const NotificationItem& item,
                                                      Language language);

// The store the platform's listener fills: the newest `capacity` notifications, identifiers
// given in arrival order. Safe to use from any thread.
class NotificationStore {
 public:
  static constexpr std::size_t default_capacity = 100;
  explicit NotificationStore(std::size_t capacity = default_capacity)
      : capacity_(capacity == 0 ? 1 : capacity) {}

  // Gives the item the next identifier and returns it; the oldest item goes when full.
  std::uint32_t add(NotificationItem item);
  std::vector<NotificationItem> items() const;

 private:
  mutable std::mutex mutex_;
  std::size_t capacity_;
  std::uint32_t last_id_ = 0;
  std::deque<NotificationItem> items_;
};

// Whether the system lets the island read other programs' notifications: not known (not asked
// yet, or no answer), allowed, or refused (the user's privacy choice, the bus's policy). A
// refusal leaves the island silently empty unless the user is told.
enum class NotificationAccess { unknown, allowed, refused };

// "unknown", "allowed" or "refused": the answer of `get_notification_access`.
std::string_view notification_access_name(NotificationAccess access);

// What `fetch_latest_notification` works on: the memory and the store, one per process, and
// what the listener last learnt of its access (written by its thread, read by the commands).
struct NotificationListener {
  NotificationMemory memory;
  NotificationStore store;
  std::atomic<NotificationAccess> access{NotificationAccess::unknown};
};

}  // namespace twl

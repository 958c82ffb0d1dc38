/*
 * Picks the newest notification from a list, reports it at most once and shapes it into a record
 * or JSON. fetch_latest_notification finds the highest id, claims it in the shared
 * NotificationMemory and only then builds the record. NotificationStore is a bounded, locked queue
 * that numbers the items it receives.
 */
#include "core/notification.h"

#include "core/host_texts.h"

namespace twl {
namespace {

bool from_chat_client(const std::string& text) {
  return text.find("微信") != std::string::npos || text.find("WeChat") != std::string::npos;
}

}  // namespace

Json notification_record_json(const NotificationRecord& record) {
  Json out = Json::object();
  out["app_name"] = record.app_name;
  out["title"] = record.title;
  out["body"] = record.body;
  out["aumid"] = record.aumid;
  return out;
}

// The first non-zero id just sets the baseline, so notifications that were already there are not
// reported: claims of 5, 5 and 7 on a fresh memory return false, false and true.
bool NotificationMemory::claim(std::uint32_t newest) {
  if (newest == 0) return false;
  std::uint64_t state = state_.load();
  for (;;) {
    const bool has_baseline = (state & baseline_bit) != 0;
    // The low 32 bits hold the last id. Keeping the flag in the same word lets both change in one
    // atomic step.
    const auto last = static_cast<std::uint32_t>(state);
    if (has_baseline && newest <= last) return false;
    // A failed exchange reloads `state`, so the next round compares against what another thread
    // stored and two callers cannot both claim one id.
    if (state_.compare_exchange_weak(state, baseline_bit | newest)) return has_baseline;
  }
}

std::optional<NotificationRecord> fetch_latest_notification(NotificationMemory& memory,
                                                            std::span<const NotificationItem> items,
                                                            Language language) {
  const NotificationItem* newest = nullptr;
  for (const auto& item : items)
    if (!newest || item.id > newest->id) newest = &item;
  // The id is claimed before the record is built, so an item that yields no record is used up too
  // and is not tried again.
  if (!newest || !memory.claim(newest->id)) return std::nullopt;
  return notification_record(*newest, language);
}

std::optional<NotificationRecord> notification_record(const NotificationItem& item,
                                                      Language language) {
  NotificationRecord record;
  record.app_name =
      item.app_name.value_or(std::string(host_text(HostText::notification_app_fallback, language)));
  record.aumid = item.aumid.value_or("");
  if (item.texts.empty()) return std::nullopt;
  record.title = item.texts.front();
  for (std::size_t i = 1; i < item.texts.size(); ++i) {
    // The separator goes between body parts, not before the first: texts T, a, b give title T and
    // body "a b".
    if (i > 1) record.body += ' ';
    record.body += item.texts[i];
  }
  if (from_chat_client(record.title) || from_chat_client(record.body)) return std::nullopt;
  return record;
}

std::uint32_t NotificationStore::add(NotificationItem item) {
  std::lock_guard lock(mutex_);
  // Numbered under the lock, so queue order and id order agree.
  item.id = ++last_id_;
  items_.push_back(std::move(item));
  while (items_.size() > capacity_) items_.pop_front();
  return last_id_;
}

std::vector<NotificationItem> NotificationStore::items() const {
  std::lock_guard lock(mutex_);
  // Copied while the lock is held; the caller can then read the result without it.
  return {items_.begin(), items_.end()};
}

std::string_view notification_access_name(NotificationAccess access) {
  switch (access) {
    case NotificationAccess::allowed:
      return "allowed";
    case NotificationAccess::refused:
      return "refused";
    case NotificationAccess::unknown:
      break;
  }
  return "unknown";
}

}  // namespace twl

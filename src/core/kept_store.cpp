/*
 * Reads, merges and writes the copy of the pages' store, and works out what a starting page gets
 * back from it. The parsers turn text into maps, and the merging functions work on those maps. The
 * history is JSON text inside one item, so it is unpacked, merged by day and packed again, while
 * other items are replaced whole. No state is held between calls: the caller passes the copy in
 * and takes the new one from the result.
 */
#include "core/kept_store.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/json.h"

namespace twl {

namespace {

constexpr double max_byte_count = 9007199254740991.0;  // 2^53 - 1, the pages' largest exact count

bool is_store_key(const std::string& key) {
  return key.size() <= max_store_key && key.starts_with(store_key_prefix);
}

// Checks the shape, not the calendar: "2026-99-99" passes. The length test comes first so that the
// indexes used after it exist.
bool is_day_key(const std::string& key) {
  if (key.size() != 10 || key[4] != '-' || key[7] != '-') return false;
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
    if (key[i] < '0' || key[i] > '9') return false;
  return true;
}

// Fractions are kept: 1.5 stays 1.5.
double byte_count(const Json& value) {
  if (!value.is_number()) return 0;
  double v = value.get<double>();
  return v > 0 && v <= max_byte_count ? v : 0;
}

// Whole counts are written as integers, 100 rather than 100.0. The cast needs a value that fits 64
// bits and is not negative, which byte_count ensures for parsed counts.
Json count_json(double v) {
  if (v == std::floor(v)) return static_cast<std::uint64_t>(v);
  return v;
}

// Any key but the history and the save count is a setting.
bool is_setting(const std::string& key) {
  return key != traffic_key && key != revision_key;
}

bool has_settings(const StoreItems& items) {
  return std::ranges::any_of(items, [](const auto& item) { return is_setting(item.first); });
}

TrafficHistory history_of(const StoreItems& items) {
  auto it = items.find(std::string(traffic_key));
  return it == items.end() ? TrafficHistory{} : parse_traffic_history(it->second);
}

}  // namespace

Result<StoreItems> parse_store_items(std::string_view text) {
  if (text.size() > max_store_text)
    return Error{"the store is larger than " + std::to_string(max_store_text) + " bytes"};
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // line tests.
  Json parsed = Json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return Error{"the store is not a JSON object"};
  StoreItems items;
  for (const auto& [key, value] : parsed.items()) {
    // Tested before the key filter, so a number under a foreign key also fails the whole store.
    if (!value.is_string()) return Error{"the store's member `" + key + "` is not a text"};
    if (is_store_key(key)) items[key] = value.get<std::string>();
  }
  return items;
}

std::string store_items_json(const StoreItems& items) {
  Json out = Json::object();
  for (const auto& [key, value] : items) out[key] = value;
  // The replace handler puts U+FFFD in place of invalid UTF-8; the default one would throw.
  return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}

TrafficHistory parse_traffic_history(std::string_view text) {
  Json parsed = Json::parse(text, nullptr, false);
  TrafficHistory history;
  if (parsed.is_discarded() || !parsed.is_object()) return history;
  for (const auto& [key, value] : parsed.items()) {
    if (!is_day_key(key)) continue;
    DayCount day;
    if (value.is_object()) {
      if (auto up = value.find("up"); up != value.end()) day.up = byte_count(*up);
      if (auto down = value.find("down"); down != value.end()) day.down = byte_count(*down);
    }
    // A dated member that is not an object still becomes a day, with both counts 0.
    history[key] = day;
  }
  return history;
}

std::string traffic_history_json(const TrafficHistory& history) {
  Json out = Json::object();
  for (const auto& [day, count] : history)
    out[day] = Json{{"up", count_json(count.up)}, {"down", count_json(count.down)}};
  return out.dump();
}

TrafficHistory merge_history(const TrafficHistory& a, const TrafficHistory& b) {
  TrafficHistory merged = a;
  for (const auto& [day, count] : b) {
    // A day missing from `a` is created here with zero counts, so it takes those of `b`.
    DayCount& into = merged[day];
    into.up = std::max(into.up, count.up);
    into.down = std::max(into.down, count.down);
  }
  return merged;
}

unsigned long long store_revision(const StoreItems& items) {
  auto it = items.find(std::string(revision_key));
  // Nineteen digits reach at most 9999999999999999999, below 2^64, so the loop cannot overflow.
  if (it == items.end() || it->second.empty() || it->second.size() > 19) return 0;
  unsigned long long n = 0;
  for (char c : it->second) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + static_cast<unsigned>(c - '0');
  }
  return n;
}

StoreItems merge_saved(const StoreItems& kept, const StoreItems& saved) {
  StoreItems merged = kept;
  for (const auto& [key, value] : saved)
    if (key != traffic_key) merged[key] = value;
  // The history item is written if either side had one, even when no day results; it then reads
  // {}. If neither had it, none is added.
  TrafficHistory history = merge_history(history_of(kept), history_of(saved));
  if (!history.empty() || merged.contains(std::string(traffic_key)) ||
      saved.contains(std::string(traffic_key)))
    merged[std::string(traffic_key)] = traffic_history_json(history);
  return merged;
}

RestoreDecision decide_restore(const std::optional<StoreItems>& store, const StoreItems& kept,
                               std::optional<std::string> language, bool lost_earlier) {
  RestoreDecision decision;
  const StoreItems empty;
  const StoreItems& now = store ? *store : empty;
  // The copy is written from the page's whole store at each save, so at the same count it is the
  // one that holds every change: a store that differs dropped a write.
  bool copy_wins = !has_settings(now) || store_revision(now) <= store_revision(kept);
  for (const auto& [key, value] : kept) {
    if (key == traffic_key) continue;
    auto it = now.find(key);
    bool absent = it == now.end();
    bool differs = absent || it->second != value;
    // The save count passes through here too, so a store that takes the copy's settings also takes
    // its count, but it is not tallied as a setting.
    if (absent || (copy_wins && (differs || lost_earlier))) {
      decision.write[key] = value;
      if (is_setting(key) && differs) ++decision.settings_restored;
    }
  }
  TrafficHistory before = history_of(now);
  TrafficHistory merged = merge_history(before, history_of(kept));
  if (merged != before || (lost_earlier && !merged.empty())) {
    decision.write[std::string(traffic_key)] = traffic_history_json(merged);
    for (const auto& [day, count] : merged)
      if (auto it = before.find(day); it == before.end() || it->second != count)
        ++decision.days_restored;
  }
  // Replays the writes on the store, so the language is filled in only when neither the store nor
  // the copy supplied one.
  StoreItems after = now;
  for (const auto& [key, value] : decision.write) after[key] = value;
  std::string language_item(language_key);
  if (language && !after.contains(language_item)) {
    decision.write[language_item] = *language;
    after[language_item] = *language;
    ++decision.settings_restored;
  }
  decision.kept = merge_saved(kept, after);
  return decision;
}

}  // namespace twl

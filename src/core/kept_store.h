#pragma once
// The pages' settings store as the host keeps a copy of it: the `twl_` keys with their text
// values, the day-keyed traffic history among them. The rules here decide what a page's save
// leaves in the copy and what a page that starts is given back; they never lose a day nor a
// setting the copy holds.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"

namespace twl {

using StoreItems = std::map<std::string, std::string>;

inline constexpr std::string_view store_key_prefix = "twl_";
inline constexpr std::string_view traffic_key = "twl_traffic_stats";
// Counts the pages' saves; the larger count is the newer set of settings.
inline constexpr std::string_view revision_key = "twl_store_revision";
inline constexpr std::string_view language_key = "twl_language";
// Far above what the pages keep (a day of traffic is about 60 bytes).
inline constexpr std::size_t max_store_text = 1024 * 1024;
inline constexpr std::size_t max_store_key = 64;

// A JSON object whose members are texts, as the pages' store holds them. Members whose name is
// not a `twl_` key of at most 64 bytes are left out; anything else that is not an object of
// texts, or a text over max_store_text, fails.
Result<StoreItems> parse_store_items(std::string_view text);
std::string store_items_json(const StoreItems& items);

struct DayCount {
  double up = 0;
  double down = 0;
  bool operator==(const DayCount&) const = default;
};
// Day "YYYY-MM-DD" to its byte counts.
using TrafficHistory = std::map<std::string, DayCount>;

// Read as the panel reads it: a member that is not a date is dropped, a count that is not a
// byte count (a number above 0 and at most 2^53 - 1) reads 0, a text that is not a JSON object
// reads as no days.
TrafficHistory parse_traffic_history(std::string_view text);
std::string traffic_history_json(const TrafficHistory& history);
// Every day of both, each count the larger of the two: no save can take a day away.
TrafficHistory merge_history(const TrafficHistory& a, const TrafficHistory& b);

// A store's save count; 0 when absent or not a count.
unsigned long long store_revision(const StoreItems& items);

// The copy after a page saved `saved`: its settings over the copy's (keys are never removed by
// the pages, so one missing from the save is kept), the histories merged.
StoreItems merge_saved(const StoreItems& kept, const StoreItems& saved);

struct RestoreDecision {
  // Items the page writes into its store before it reads its settings.
  StoreItems write;
  // How many settings and days came from the copy (for the line on standard error).
  std::size_t settings_restored = 0;
  std::size_t days_restored = 0;
  // The host's copy afterwards: an existing user's store is taken over as it is.
  StoreItems kept;
};

// What a page that starts with `store` (nothing when its store cannot be read) is given from the
// copy `kept`. The copy's settings replace the store's when the store holds none or a set that
// is not newer (a save count no larger); otherwise only the settings the store lacks are filled in.
// The traffic history is always the merge of both. `language` is the choice the host keeps in a
// file of its own: a store that has lost its language gets it back from there.
// `lost_earlier`: another page of this run already found the store lacking. The engine may then
// show this page what the first one wrote and drop it later (a store it could not open), so this
// page is given the copy whole, to hold for the run, unless its store holds a newer set.
RestoreDecision decide_restore(const std::optional<StoreItems>& store, const StoreItems& kept,
                               std::optional<std::string> language = std::nullopt,
                               bool lost_earlier = false);

}  // namespace twl

/*
 * Checks the store's parsers, the merging rules and the decision made when a page starts. The
 * restore tests share a copy at save count 7 and vary the store's count around it: lower or equal
 * lets the copy win, higher leaves the store's settings standing. Expected histories are built
 * with traffic_history_json, because a restored history is written anew from its parsed days
 * rather than copied as text.
 */
#include "core/kept_store.h"

#include <gtest/gtest.h>

#include <string>

namespace twl {
namespace {

// Two days whose counts differ widely, so that a merge which mixes up days or directions shows.
const std::string week = R"({"2026-12-10":{"up":100,"down":2000},"2026-12-11":{"up":5,"down":6}})";

TEST(KeptStore, ReadsOnlyObjectsOfTexts) {
  struct Case {
    std::string text;
    bool ok;
    StoreItems items;
  };
  // The long key has 84 bytes, over the limit of 64, and is dropped while the store still parses.
  // An empty object is a valid store, but null and empty text are not. The last text passes the
  // size limit by its wrapping alone, since the value by itself already fills max_store_text.
  const Case cases[] = {
      {R"({"twl_theme_mode":"dark","twl_island_opacity":"40"})",
       true,
       {{"twl_theme_mode", "dark"}, {"twl_island_opacity", "40"}}},
      {"{}", true, {}},
      // Not ours: left out, not refused.
      {R"({"other":"x","twl_":"y","twl_a":"b"})", true, {{"twl_", "y"}, {"twl_a", "b"}}},
      {R"({"twl_)" + std::string(80, 'k') + R"(":"long key"})", true, {}},
      {R"({"twl_theme_mode":1})", false, {}},
      {R"({"twl_theme_mode":null})", false, {}},
      {R"(["twl_theme_mode"])", false, {}},
      {"null", false, {}},
      {"", false, {}},
      {R"({"twl_theme_mode":"dark")", false, {}},
      {R"({"twl_x":")" + std::string(max_store_text, 'a') + R"("})", false, {}},
  };
  for (const Case& c : cases) {
    Result<StoreItems> items = parse_store_items(c.text);
    // ASSERT ends the test on a mismatch, so the result is not dereferenced below when parsing
    // failed. The message is cut to 80 characters because one text is over a megabyte.
    ASSERT_EQ(items.ok(), c.ok) << c.text.substr(0, 80);
    if (c.ok) {
      EXPECT_EQ(*items, c.items) << c.text;
    }
  }
  // The quote needs escaping and the Chinese text is multi-byte UTF-8; both must come back
  // unchanged.
  StoreItems round = {{"twl_a", "x\"y"}, {"twl_b", "中文"}};
  EXPECT_EQ(*parse_store_items(store_items_json(round)), round);
}

TEST(KeptStore, HistoryIsReadAsThePanelReadsIt) {
  // "junk" and "2026-1-1" do not have the ten-character day shape and vanish. The other days stay
  // even when their counts are unusable: -5, the text "7" and 1e300 read 0, and a null day reads
  // as two zeros.
  TrafficHistory h = parse_traffic_history(
      R"({"2026-12-10":{"up":100,"down":2000},"junk":{"up":1,"down":1},"2026-1-1":{"up":1},)"
      R"("2026-12-12":{"up":-5,"down":"7"},"2026-12-13":null,"2026-12-14":{"up":1e300,"down":1.5}})");
  EXPECT_EQ(h, (TrafficHistory{{"2026-12-10", {100, 2000}},
                               {"2026-12-12", {0, 0}},
                               {"2026-12-13", {0, 0}},
                               {"2026-12-14", {0, 1.5}}}));
  for (const char* bad : {"", "[]", "null", "{", "\"text\""})
    EXPECT_TRUE(parse_traffic_history(bad).empty()) << bad;
  // The fraction 1.5 and the zero days must survive writing and reading.
  EXPECT_EQ(parse_traffic_history(traffic_history_json(h)), h);
  EXPECT_EQ(traffic_history_json({{"2026-12-10", {100, 2000}}}),
            R"({"2026-12-10":{"up":100,"down":2000}})");
}

TEST(KeptStore, MergingKeepsEveryDayAndTheLargerCounts) {
  struct Case {
    TrafficHistory a, b, merged;
  };
  const Case cases[] = {
      {{}, {}, {}},
      // An empty in-memory copy saved over the stored week takes nothing away.
      {{}, {{"2026-12-10", {1, 2}}}, {{"2026-12-10", {1, 2}}}},
      {{{"2026-12-10", {1, 2}}}, {}, {{"2026-12-10", {1, 2}}}},
      {{{"2026-12-10", {10, 2}}}, {{"2026-12-10", {3, 20}}}, {{"2026-12-10", {10, 20}}}},
      {{{"2026-12-10", {1, 1}}},
       {{"2026-12-11", {2, 2}}},
       {{"2026-12-10", {1, 1}}, {"2026-12-11", {2, 2}}}},
  };
  // Both argument orders are tried, since the result must not depend on which side is the copy.
  for (const Case& c : cases) {
    EXPECT_EQ(merge_history(c.a, c.b), c.merged);
    EXPECT_EQ(merge_history(c.b, c.a), c.merged);
  }
}

TEST(KeptStore, ASaveReplacesSettingsAndMergesTheHistory) {
  StoreItems kept = {
      {"twl_theme_mode", "dark"}, {"twl_pin_taskbar", "true"}, {"twl_traffic_stats", week}};
  // The save changes one setting, omits another and carries an empty history, so replacing,
  // keeping and merging are seen in one call.
  StoreItems saved = {{"twl_theme_mode", "light"}, {"twl_traffic_stats", "{}"}};
  StoreItems merged = merge_saved(kept, saved);
  EXPECT_EQ(merged.at("twl_theme_mode"), "light");
  EXPECT_EQ(merged.at("twl_pin_taskbar"), "true");  // the pages never remove a key
  EXPECT_EQ(parse_traffic_history(merged.at("twl_traffic_stats")), parse_traffic_history(week));
  // With no history on either side, no history item may appear in the result.
  EXPECT_EQ(merge_saved({}, {{"twl_a", "1"}}), (StoreItems{{"twl_a", "1"}}));
}

TEST(KeptStore, RestoreDecisions) {
  // Save count 7 is the pivot for the cases: a store with settings at 5 or 7 yields to this copy,
  // one at 8 does not.
  const StoreItems kept = {{"twl_theme_mode", "dark"},
                           {"twl_island_opacity", "40"},
                           {"twl_store_revision", "7"},
                           {"twl_traffic_stats", week}};
  const std::string week_json = traffic_history_json(parse_traffic_history(week));
  struct Case {
    const char* what;
    std::optional<StoreItems> store;
    StoreItems kept;
    StoreItems write;
    // Expected tallies. The save count and the history are not settings, so four written items can
    // give only 2 here.
    std::size_t settings, days;
  };
  // At count 5 the theme and the count are written, but the equal opacity is not, giving one
  // setting. At count 8 the light theme stays and just the missing opacity is filled in. The store
  // with count 9 holds no settings, so its higher count does not matter. In the lost-days case,
  // 2026-12-10 returns and 2026-12-11 becomes max(5, 50) and max(6, 1), that is 50 and 6;
  // 2026-12-12 is unchanged, so two days are counted.
  const Case cases[] = {
      {"unreadable store: all of the copy",
       std::nullopt,
       kept,
       {{"twl_theme_mode", "dark"},
        {"twl_island_opacity", "40"},
        {"twl_store_revision", "7"},
        {"twl_traffic_stats", week_json}},
       2,
       2},
      {"empty store: all of the copy",
       StoreItems{},
       kept,
       {{"twl_theme_mode", "dark"},
        {"twl_island_opacity", "40"},
        {"twl_store_revision", "7"},
        {"twl_traffic_stats", week_json}},
       2,
       2},
      {"only an empty history saved since: the settings come back too",
       StoreItems{{"twl_traffic_stats", "{}"}, {"twl_store_revision", "9"}},
       kept,
       {{"twl_theme_mode", "dark"},
        {"twl_island_opacity", "40"},
        {"twl_store_revision", "7"},
        {"twl_traffic_stats", week_json}},
       2,
       2},
      {"an older set of settings (changes it lost): the copy's",
       StoreItems{{"twl_theme_mode", "light"},
                  {"twl_island_opacity", "40"},
                  {"twl_store_revision", "5"},
                  {"twl_traffic_stats", week}},
       kept,
       {{"twl_theme_mode", "dark"}, {"twl_store_revision", "7"}},
       1,
       0},
      {"a newer set (the copy could not be written): the store's, missing keys filled in",
       StoreItems{
           {"twl_theme_mode", "light"}, {"twl_store_revision", "8"}, {"twl_traffic_stats", week}},
       kept,
       {{"twl_island_opacity", "40"}},
       1,
       0},
      {"the same: nothing", kept, kept, {}, 0, 0},
      {"the same count but a setting the store dropped: the copy's",
       StoreItems{{"twl_theme_mode", "light"},
                  {"twl_island_opacity", "40"},
                  {"twl_store_revision", "7"},
                  {"twl_traffic_stats", week}},
       kept,
       {{"twl_theme_mode", "dark"}},
       1,
       0},
      {"days lost, settings intact: the days come back, the larger count of each",
       StoreItems{{"twl_theme_mode", "dark"},
                  {"twl_island_opacity", "40"},
                  {"twl_store_revision", "7"},
                  {"twl_traffic_stats",
                   R"({"2026-12-11":{"up":50,"down":1},"2026-12-12":{"up":1,"down":1}})"}},
       kept,
       {{"twl_traffic_stats",
         R"({"2026-12-10":{"up":100,"down":2000},"2026-12-11":{"up":50,"down":6},"2026-12-12":{"up":1,"down":1}})"}},
       0,
       2},
      {"no copy yet (an existing user's store): nothing to write",
       StoreItems{{"twl_theme_mode", "light"}},
       {},
       {},
       0,
       0},
  };
  for (const Case& c : cases) {
    RestoreDecision d = decide_restore(c.store, c.kept);
    EXPECT_EQ(d.write, c.write) << c.what;
    EXPECT_EQ(d.settings_restored, c.settings) << c.what;
    EXPECT_EQ(d.days_restored, c.days) << c.what;
    // The copy afterwards is what the page then holds.
    StoreItems after = c.store.value_or(StoreItems{});
    // Applies the writes as the page would, since the new copy must equal a save of that resulting
    // store.
    for (const auto& [k, v] : d.write) after[k] = v;
    EXPECT_EQ(d.kept, merge_saved(c.kept, after)) << c.what;
  }
  // An existing user's store is taken over as it is.
  EXPECT_EQ(decide_restore(StoreItems{{"twl_theme_mode", "light"}}, {}).kept,
            (StoreItems{{"twl_theme_mode", "light"}}));
}

// The second page of a run whose store came up lacking may see what the first page wrote, which
// the engine drops later: it is given the copy whole (counted only where it differs).
TEST(KeptStore, APageAfterALostStoreIsGivenTheWholeCopy) {
  const StoreItems kept = {{"twl_theme_mode", "dark"},
                           {"twl_island_opacity", "40"},
                           {"twl_store_revision", "7"},
                           {"twl_traffic_stats", week}};
  const std::string week_json = traffic_history_json(parse_traffic_history(week));
  // The copy with its history in rewritten form: what a page is expected to receive when
  // everything is handed over.
  StoreItems whole = kept;
  whole["twl_traffic_stats"] = week_json;

  // Store and copy are identical, so the flag alone causes the writes. Nothing differs, hence both
  // tallies stay 0.
  RestoreDecision seen_written = decide_restore(kept, kept, std::nullopt, true);
  EXPECT_EQ(seen_written.write, whole);
  EXPECT_EQ(seen_written.settings_restored, 0u);
  EXPECT_EQ(seen_written.days_restored, 0u);
  EXPECT_TRUE(decide_restore(kept, kept).write.empty());  // the first page of a sound run

  // The theme matches and the opacity is missing. Both are written because the counts are equal
  // and the flag is set, but only the opacity counts as restored.
  StoreItems partly = {{"twl_theme_mode", "dark"}, {"twl_store_revision", "7"}};
  RestoreDecision partial = decide_restore(partly, kept, std::nullopt, true);
  EXPECT_EQ(partial.write, whole);
  EXPECT_EQ(partial.settings_restored, 1u);

  // A newer set in the store stands: only what it lacks.
  StoreItems newer = {
      {"twl_theme_mode", "light"}, {"twl_store_revision", "8"}, {"twl_traffic_stats", week_json}};
  // Count 8 beats 7, so the light theme is not overwritten. The history is still written although
  // no day changed, because the flag hands over a merge that is not empty whichever set is newer.
  EXPECT_EQ(decide_restore(newer, kept, std::nullopt, true).write,
            (StoreItems{{"twl_island_opacity", "40"}, {"twl_traffic_stats", week_json}}));
}

TEST(KeptStore, AStoreThatLostItsLanguageGetsTheKeptChoiceBack) {
  // Neither the store nor the copy has a language, so the separately kept choice is the one item
  // written.
  RestoreDecision d = decide_restore(StoreItems{}, {}, "en");
  EXPECT_EQ(d.write, (StoreItems{{"twl_language", "en"}}));
  // The store's own choice, or the copy's, stands.
  EXPECT_TRUE(decide_restore(StoreItems{{"twl_language", "zh-CN"}}, {}, "en").write.empty());
  // The copy's language is written before the separate choice is looked at, so "en" finds the
  // place taken.
  EXPECT_EQ(
      decide_restore(StoreItems{}, {{"twl_language", "zh-CN"}}, "en").write.at("twl_language"),
      "zh-CN");
}

TEST(KeptStore, RevisionIsACountOrZero) {
  // The last text has 20 digits and is refused by length, before its digits are read. The others
  // fail on a character that is not a digit, signs, blanks and exponents included; "0" and
  // unusable texts give the same result.
  for (auto [text, n] : std::initializer_list<std::pair<const char*, unsigned long long>>{
           {"0", 0},
           {"12", 12},
           {"", 0},
           {"-1", 0},
           {"1e3", 0},
           {" 1", 0},
           {"99999999999999999999", 0}})
    EXPECT_EQ(store_revision({{"twl_store_revision", text}}), n) << text;
  EXPECT_EQ(store_revision({}), 0u);
}

}  // namespace
}  // namespace twl

#include "core/island_feed.h"

#include <gtest/gtest.h>

#include <string>

namespace twl {
namespace {

// Which readings each of the first ticks reads, one letter each: Hardware, Music, Notification,
// Latency.
std::string timetable(const IslandFeedWants& wants, int ticks) {
  std::string out;
  for (int n = 0; n < ticks; ++n) {
    IslandFeedDue due = island_feed_due(n, wants);
    out += due.hardware ? "H" : "";
    out += due.music ? "M" : "";
    out += due.notification ? "N" : "";
    out += due.latency ? "L" : "";
    out += '.';
  }
  return out;
}

TEST(IslandFeedRule, TimetableKeepsWhatAPersonSeesInTime) {
  struct Case {
    IslandFeedWants wants;
    const char* reads;
  };
  const Case cases[] = {
      // At rest: the speed totals alone every tick, the latency every 4.8 s.
      {{}, "L......L......L.."},
      {{.music = true}, "ML..M..M..ML..M..M..ML.."},
      {{.notifications = true}, "NL...N...NL...N...NL.."},
      {{.hardware = true}, "HL.H.H.H.H.H.HL.H.H.H.H.H."},
      {{true, true, true}, "HMNL.H.HM.HN.HM.H.HMNL.H.HM.HN.HM.H."},
  };
  for (const Case& c : cases) EXPECT_EQ(timetable(c.wants, c.wants.hardware ? 12 : 14), c.reads);
  // Every period stays within what a person is promised.
  EXPECT_LE(feed_music_ticks * island_feed_tick, std::chrono::seconds(2));
  EXPECT_LE(feed_notification_ticks * island_feed_tick, std::chrono::milliseconds(2500));
  EXPECT_LE(feed_latency_ticks * island_feed_tick, std::chrono::milliseconds(5500));
}

TEST(IslandFeedRule, SendsOnlyAnswersThatSaySomethingNew) {
  IslandFeedChanges changes;
  Json track = Json::array({"晴天", "周杰伦", true});
  Json paused = Json::array({"晴天", "周杰伦", false});
  EXPECT_TRUE(changes.music_is_new(track, "netease"));
  EXPECT_FALSE(changes.music_is_new(track, "netease"));
  EXPECT_TRUE(changes.music_is_new(paused, "netease"));
  EXPECT_TRUE(changes.music_is_new(Json(), "netease"));
  EXPECT_FALSE(changes.music_is_new(Json(), "netease"));
  // Nothing plays either way, but the page names the player it follows.
  EXPECT_TRUE(changes.music_is_new(Json(), "kugou"));

  EXPECT_TRUE(changes.latency_is_new(20));
  EXPECT_FALSE(changes.latency_is_new(149));
  EXPECT_TRUE(changes.latency_is_new(150));
  EXPECT_FALSE(changes.latency_is_new(900));
  EXPECT_TRUE(changes.latency_is_new(std::nullopt));
  EXPECT_TRUE(changes.latency_is_new(std::nullopt)) << "each failure counts";
  EXPECT_TRUE(changes.latency_is_new(900));

  // After a play/pause the page guessed: the same answer goes again, once.
  changes.forget_music();
  EXPECT_TRUE(changes.music_is_new(Json(), "kugou"));
  EXPECT_FALSE(changes.music_is_new(Json(), "kugou"));

  changes.forget();
  EXPECT_TRUE(changes.music_is_new(Json(), "kugou"));
  EXPECT_TRUE(changes.latency_is_new(900));
}

}  // namespace
}  // namespace twl

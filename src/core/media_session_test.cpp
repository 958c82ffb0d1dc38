#include "core/media_session.h"

#include <gtest/gtest.h>

namespace twl {
namespace {

TEST(MediaSession, MatchingRule) {
  struct Case {
    std::string app_id;  // as the system reports it
    std::string target;
    bool belongs;
  };
  const Case cases[] = {
      {"CloudMusic.exe", "", true},  // empty target counts as netease; ids are lower-cased
      {"NetEase Cloud Music", "", true},
      {"cloudmusic", "netease", true},
      {"com.NETEASE.player", "netease", true},
      {"spotify", "netease", false},
      {"Spotify.exe", "spotify", true},
      {"Spotify.exe", "Spotify", false},  // the target is used as stored
      {"AppleInc.AppleMusicWin", "apple", true},
      {"chromium.instance7 echo", "echo", true},
      {"foobar2000", "qqmusic", false},
      {"ÉCHO-Player", "écho", true},  // lower-casing beyond ASCII
      {"kugou", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(session_belongs_to(lower_case_utf8(c.app_id), c.target), c.belongs)
        << c.app_id << " / " << c.target;
  }
}

TEST(MediaSession, FirstMatchingSessionInOrderWinsWithoutFallback) {
  using Ids = std::vector<std::optional<std::string>>;
  struct Case {
    Ids ids;
    std::string target;
    std::optional<std::size_t> found;
  };
  const Case cases[] = {
      {{"spotify", "cloudmusic.a", "netease.b"}, "netease", 1},
      {{std::nullopt, "CloudMusic"}, "", 1},  // an unreadable id is skipped
      {{"spotify", "vlc"}, "netease", std::nullopt},
      {{}, "spotify", std::nullopt},
      {{"apple.one", "apple.two"}, "apple", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(find_target_session(c.ids, c.target), c.found);
}

TEST(MediaSession, TrackAnswer) {
  EXPECT_EQ(track_answer("Song", "Singer", true), Json::array({"Song", "Singer", true}));
  EXPECT_EQ(track_answer("Song", "", false), Json::array({"Song", "", false}));
  EXPECT_TRUE(track_answer("", "Singer", true).is_null());
}

TEST(MediaSession, PlayerTextsAreCutAtACharacterBoundary) {
  const std::size_t limit = player_text_limit;
  struct Case {
    const char* name;
    std::string text;
    std::string cut;
  };
  const std::string ascii(limit, 'a');
  const std::string sunny = "\xE6\x99\xB4";  // 晴, three bytes
  std::string sunnies;
  while (sunnies.size() + 3 <= limit) sunnies += sunny;  // 8190 bytes: the last whole one
  const Case cases[] = {
      {"short", "Song", "Song"},
      {"exactly at the limit", ascii, ascii},
      {"one byte over", ascii + "b", ascii},
      {"a mebibyte", std::string(1 << 20, 'x'), std::string(limit, 'x')},
      {"a three-byte character across the limit", sunnies + sunny + sunny, sunnies},
      {"a four-byte character ending at the limit", ascii.substr(4) + "\xF0\x9F\x98\x80x",
       ascii.substr(4) + "\xF0\x9F\x98\x80"},
      {"a four-byte character across the limit", ascii.substr(2) + "\xF0\x9F\x98\x80",
       ascii.substr(2)},
      {"invalid bytes become U+FFFD", "a\xFF", "a\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(player_text(c.text), c.cut) << c.name;
    auto track = track_answer(c.text, c.text, true);
    EXPECT_EQ(track, Json::array({c.cut, c.cut, true})) << c.name;
  }
  auto error = media_error_text(std::string(1 << 20, 'e'), "dbus 2");
  EXPECT_EQ(error, std::string(limit, 'e') + " (dbus 2)");
}

TEST(MediaSession, OverlongCoverAddressesAreNoCover) {
  const std::string base = "https://x.example/";
  EXPECT_EQ(player_cover_address(base + "c.png"), base + "c.png");
  const std::string longest = base + std::string(player_text_limit - base.size(), 'c');
  EXPECT_EQ(player_cover_address(longest), longest);
  EXPECT_EQ(player_cover_address(longest + "c"), std::nullopt);
}

TEST(MediaSession, ErrorTextAndControls) {
  EXPECT_EQ(media_error_text("No such name", "dbus 2"), "No such name (dbus 2)");
  EXPECT_EQ(media_error_text("", "dbus 2"), "dbus 2");

  EXPECT_EQ(control_for_action("play_pause"), MediaControl::PlayPause);
  EXPECT_EQ(control_for_action("next"), MediaControl::Next);
  EXPECT_EQ(control_for_action("prev"), MediaControl::Previous);
  for (const char* other : {"PLAY_PAUSE", "pause", "", "next ", "previous"})
    EXPECT_EQ(control_for_action(other), std::nullopt) << other;
}

TEST(MediaSession, Base64AndDataUrl) {
  // RFC 4648 section 10.
  const std::pair<std::string, std::string> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\xff\xfe\x00", 3), "//4A"},
  };
  for (const auto& [bytes, encoded] : vectors) EXPECT_EQ(base64_encode(bytes), encoded);
  EXPECT_EQ(jpeg_data_url("\x01\x02\x03"), "data:image/jpeg;base64,AQID");
  EXPECT_EQ(jpeg_data_url("\x01"), "data:image/jpeg;base64,AQ==");
}

}  // namespace
}  // namespace twl

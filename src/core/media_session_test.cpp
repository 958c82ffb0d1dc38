/*
 * Table-driven tests that pin how a media session is chosen and how what it plays is reported. A
 * session is chosen either by matching its app id against a target or, with no target, by weighing
 * playback states, the system's current session and playing times. SessionMemory derives those
 * times from successive sightings, so its test is one sequence in which later steps build on
 * earlier ones. The remaining tests check names, texts, errors, controls and data URLs, largely at
 * their size and character limits.
 */
#include "core/media_session.h"

#include <gtest/gtest.h>

namespace twl {
namespace {

// The test lower-cases the id itself and passes the target untouched. That is why target "Spotify"
// fails: the id arrives as "spotify.exe", which does not contain a capital S. A caller has to
// store targets in lower case for them to match.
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

// Ids go in as reported here, so "CloudMusic" matching the empty target shows that the search
// folds case on its own.
TEST(MediaSession, FirstMatchingSessionInOrderWinsWithoutFallback) {
  using Ids = std::vector<std::optional<std::string>>;
  struct Case {
    Ids ids;
    std::string target;
    // Position in the full list, with unreadable ids still counted: {nullopt, "CloudMusic"} gives
    // 1, not 0. Without a match there is no index at all, even though other sessions exist.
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

TEST(MediaSession, AnyPlayerFollowsWhatPlaysElseTheCurrentElseTheLastActivePausedSession) {
  using std::chrono::seconds;
  using Time = std::chrono::steady_clock::time_point;
  constexpr auto playing = PlaybackState::Playing, paused = PlaybackState::Paused,
                 other = PlaybackState::Other;
  // Seconds after the clock's epoch. Just the order of these times matters to the cases, not their
  // size.
  auto at = [](int s) { return std::optional<Time>(Time(seconds(s))); };
  // An empty time means that the start or the last sighting of playback is not known.
  const std::optional<Time> never;
  struct Case {
    const char* name;
    // A row reads: state, whether it is the system's current session, when its present playing run
    // started, when it was last seen playing.
    std::vector<SessionFacts> sessions;
    std::optional<std::size_t> followed;
  };
  // The start of the run decides between playing sessions, not the last sighting: starts 5, 30 and
  // 20 with equal sightings at 60 give index 1. An unknown start loses even to at(1). The current
  // flag breaks ties between players, but when nothing plays it comes first, ahead of a paused
  // session seen playing at 40.
  const Case cases[] = {
      {"nothing at all", {}, std::nullopt},
      {"the one playing, past a paused one that played later",
       {{paused, false, never, at(50)}, {playing, false, at(10), at(40)}},
       1},
      {"several play: the one that started last",
       {{playing, false, at(5), at(60)},
        {playing, false, at(30), at(60)},
        {playing, false, at(20), at(60)}},
       1},
      {"several started together: the system's current one",
       {{playing, false, at(5), at(9)}, {playing, true, at(5), at(9)}},
       1},
      {"several started together, none current: the first in order",
       {{playing, false, at(5), at(9)}, {playing, false, at(5), at(9)}},
       0},
      {"a playing run of unknown start counts as the oldest",
       {{playing, false, never, at(9)}, {playing, false, at(1), at(9)}},
       1},
      {"none plays: the current session, whatever its state",
       {{paused, false, never, at(40)}, {other, true, never, never}},
       1},
      {"none plays, none current: the paused one last seen playing",
       {{paused, false, never, at(10)},
        {paused, false, never, at(30)},
        {paused, false, never, never}},
       1},
      {"paused ones never seen playing: the first in order",
       {{other, false, never, at(90)},
        {paused, false, never, never},
        {paused, false, never, never}},
       1},
      {"stopped and closed sessions alone: nothing",
       {{other, false, never, at(90)}, {other, false, never, never}},
       std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(session_to_follow(c.sessions), c.followed) << c.name;
}

TEST(MediaSession, SessionMemoryKnowsWhenEachSessionStartedPlaying) {
  using std::chrono::seconds;
  using Time = std::chrono::steady_clock::time_point;
  using S = SessionMemory::Sighting;
  constexpr auto playing = PlaybackState::Playing, paused = PlaybackState::Paused,
                 other = PlaybackState::Other;
  // One memory serves the whole test, so the checks cannot be reordered or run alone without
  // changing what it has seen.
  SessionMemory memory;
  struct Check {
    int at;
    std::vector<S> sessions;
    std::optional<std::string> followed;
    const char* why;
  };
  // Runs are tracked by key from one sighting to the next. At 14 both start together, so list
  // order picks b. At 18 b pauses, which ends its run; at 20 it begins a new one, later than a's
  // start at 14, so b wins again. At 8 neither plays: b was last seen playing at 6 and a at 4,
  // hence b.
  const Check checks[] = {
      {0, {{"a", paused}, {"b", paused}}, "a", "nothing ever played: the first paused one"},
      {2, {{"a", paused}, {"b", playing}}, "b", "b starts"},
      {4, {{"a", playing}, {"b", playing}}, "a", "a starts after b"},
      {6, {{"a", paused}, {"b", playing}}, "b", "a pauses: b plays on"},
      {8, {{"a", paused}, {"b", paused}}, "b", "both paused: b was playing last"},
      {10, {{"c", playing}, {"a", paused}, {"b", paused}}, "c", "a newcomer plays"},
      {12, {{"a", paused}, {"b", other}}, "a", "c left, b stopped: the paused one"},
      {14, {{"b", playing}, {"a", playing}}, "b", "both start together: the first in order"},
      {16, {{"b", playing}, {"a", playing}}, "b", "and it stays followed while both play"},
      {18, {{"b", paused}, {"a", playing}}, "a", "b pauses"},
      {20, {{"b", playing}, {"a", playing}}, "b", "b resumes: a new run, the latest"},
      {22, {{"b", paused, true}, {"a", paused}}, "b", "none plays: the current session"},
  };
  for (const auto& c : checks) {
    auto index = memory.follow(c.sessions, Time(seconds(c.at)));
    std::optional<std::string> key;
    // The lists change order between steps, so an index has meaning only for the list just passed;
    // comparing keys keeps the expectations readable.
    if (index) key = c.sessions[*index].key;
    EXPECT_EQ(key, c.followed) << "at " << c.at << ": " << c.why;
  }
  // A session that left and came back is new: its old run is forgotten.
  EXPECT_EQ(memory.follow({{"a", playing}}, Time(seconds(30))), 0u);
  // The run of a starts at 30, because a was paused at 22. The run of z starts at 32, is the later
  // one and wins at index 0.
  EXPECT_EQ(memory.follow({{"z", playing}, {"a", playing}}, Time(seconds(32))), 0u);
  // Leaving z out of this list is what tells the memory that it has gone.
  EXPECT_EQ(memory.follow({{"a", playing}}, Time(seconds(34))), 0u);
  EXPECT_EQ(memory.follow({{"z", playing}, {"a", playing}}, Time(seconds(36))), 0u)
      << "z came back and started after a";
}

// Folders and an .exe ending in either case are dropped. Where stripping would leave an empty
// name, as for "trailing!" and ".exe", the id comes back whole.
TEST(MediaSession, AppNamesFromWindowsApplicationIds) {
  const std::pair<std::string, std::string> cases[] = {
      {"Spotify.exe", "Spotify"},
      {"C:\\Program Files\\foobar2000\\foobar2000.EXE", "foobar2000"},
      {"Microsoft.ZuneMusic_8wekyb3d8bbwe!Microsoft.ZuneMusic", "Microsoft.ZuneMusic"},
      {"Chrome", "Chrome"},
      {"trailing!", "trailing!"},
      {".exe", ".exe"},
      {"", ""},
  };
  for (const auto& [id, name] : cases) EXPECT_EQ(app_name_from_app_id(id), name) << id;
}

// Unlike track_answer, this answer stays an array when the title is empty, so the player's name
// still reaches the reader.
TEST(MediaSession, FollowedTrackAnswerNamesTheSession) {
  EXPECT_EQ(followed_track_answer("Song", "Singer", true, "VLC media player"),
            Json::array({"Song", "Singer", true, "VLC media player"}));
  EXPECT_EQ(followed_track_answer("", "", false, "Chromium"),
            Json::array({"", "", false, "Chromium"}));
  // The limit counts bytes. One byte is left after the n's and the last character needs three, so
  // the whole character goes instead of leaving a broken sequence.
  const std::string long_name = std::string(player_name_limit - 1, 'n') + "\xE6\x99\xB4";
  EXPECT_EQ(player_name_text(long_name), std::string(player_name_limit - 1, 'n'));
  EXPECT_EQ(player_name_text("bad\xFF"), "bad\xEF\xBF\xBD");
}

// The title decides whether there is a track: an empty one gives null even with an artist and
// playback running, while an empty artist is kept as it is.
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
  // Cuts fall at the limit or just before it. With limit - 4 letters in front, a four-byte
  // character ends exactly at the limit and stays; with limit - 2 in front, half of it would fit,
  // so it is dropped whole.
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
    // Title and artist must be cut in the same way as a text on its own. No expected cut here is
    // empty, so the answer never turns into null.
    auto track = track_answer(c.text, c.text, true);
    EXPECT_EQ(track, Json::array({c.cut, c.cut, true})) << c.name;
  }
  // The message alone is cut and the code is appended afterwards, so the result may exceed the
  // limit, here by the nine bytes of " (dbus 2)".
  auto error = media_error_text(std::string(1 << 20, 'e'), "dbus 2");
  EXPECT_EQ(error, std::string(limit, 'e') + " (dbus 2)");
}

// An address is not shortened as a text is, since a cut address would name something else. Exactly
// player_text_limit bytes still pass; one more gives nothing.
TEST(MediaSession, OverlongCoverAddressesAreNoCover) {
  const std::string base = "https://x.example/";
  EXPECT_EQ(player_cover_address(base + "c.png"), base + "c.png");
  const std::string longest = base + std::string(player_text_limit - base.size(), 'c');
  EXPECT_EQ(player_cover_address(longest), longest);
  EXPECT_EQ(player_cover_address(longest + "c"), std::nullopt);
}

TEST(MediaSession, ErrorTextAndControls) {
  EXPECT_EQ(media_error_text("No such name", "dbus 2"), "No such name (dbus 2)");
  // With no message the code stands alone, without parentheses.
  EXPECT_EQ(media_error_text("", "dbus 2"), "dbus 2");

  EXPECT_EQ(control_for_action("play_pause"), MediaControl::PlayPause);
  EXPECT_EQ(control_for_action("next"), MediaControl::Next);
  EXPECT_EQ(control_for_action("prev"), MediaControl::Previous);
  // Action words match exactly: another case, a trailing space or the longer "previous" gives no
  // control.
  for (const char* other : {"PLAY_PAUSE", "pause", "", "next ", "previous"})
    EXPECT_EQ(control_for_action(other), std::nullopt) << other;
}

// Three bytes make four characters, and "=" fills up a shorter last group. The vector with a zero
// byte needs its explicit length, as the string would otherwise end before that byte; its result
// also shows the alphabet that uses "/".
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

#pragma once
// The rules of the media session controller on plain data: which session belongs to the chosen
// player, the track answer, the control actions and the thumbnail's data URL.
#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "core/unicode_lower_case.h"

namespace twl {

enum class MediaControl { PlayPause, Next, Previous };

// `app_id` already lower-cased; `target` as stored ("" counts as "netease").
bool session_belongs_to(std::string_view lowered_app_id, std::string_view target);

// The first session in order whose application id matches; sessions whose id could not be
// read (nothing) are skipped. No fallback to any other session.
std::optional<std::size_t> find_target_session(
    const std::vector<std::optional<std::string>>& app_ids, std::string_view target);

// The target that follows whatever plays instead of one named player.
inline constexpr std::string_view any_player = "any";

enum class PlaybackState { Playing, Paused, Other };  // Other: stopped, closed, unreadable

// One session as "any" weighs it at one poll.
struct SessionFacts {
  PlaybackState state = PlaybackState::Other;
  bool current = false;  // the system's current session (Windows)
  // When its present playing run began; nothing while it does not play.
  std::optional<std::chrono::steady_clock::time_point> started_playing;
  // When it was last seen playing; nothing when never.
  std::optional<std::chrono::steady_clock::time_point> last_active;
};

// The session "any" follows: of those playing, the one that started most recently; when none
// plays, the system's current session; else the paused one last seen playing; else nothing.
// Ties go to the current session, then to the first in the system's order.
std::optional<std::size_t> session_to_follow(const std::vector<SessionFacts>& sessions);

// What the host remembers of the sessions between polls, since neither system says when a
// session began playing. Sessions are known by a key that stays the same across polls.
class SessionMemory {
 public:
  struct Sighting {
    std::string key;
    PlaybackState state = PlaybackState::Other;
    bool current = false;
  };
  // Takes in one poll's sessions, seen at `now`, and answers the one to follow. Sessions no
  // longer listed are forgotten.
  std::optional<std::size_t> follow(const std::vector<Sighting>& sessions,
                                    std::chrono::steady_clock::time_point now);

 private:
  struct Remembered {
    std::optional<std::chrono::steady_clock::time_point> started_playing, last_active;
  };
  std::mutex mutex_;
  std::map<std::string, Remembered, std::less<>> known_;
};

// A name for people from a Windows application id when the system gives none: the application
// part of a packaged id ("Microsoft.ZuneMusic_8wekyb3d8bbwe!Microsoft.ZuneMusic" gives
// "Microsoft.ZuneMusic"), the file name of a path, without ".exe" ("C:\\x\\foobar2000.exe" gives
// "foobar2000").
std::string app_name_from_app_id(std::string_view app_id);

// A session's own name as the idle line shows it: valid UTF-8, at most this many bytes.
inline constexpr std::size_t player_name_limit = 96;
std::string player_name_text(std::string_view name);

// [title, artist, playing, player name] for the session "any" follows: texts cut as above, the
// title empty when the session publishes none (the page then shows the idle line with the name).
Json followed_track_answer(const std::string& title, const std::string& artist, bool playing,
                           std::string_view player_name);

// The most of one player text (title, artist, error message, cover address) that reaches the
// page, in bytes: as much as a notification text. Players publish whatever they like; the
// island shows one line.
inline constexpr std::size_t player_text_limit = 8 * 1024;

// A player's text as the page may get it: valid UTF-8, cut at a character boundary to at most
// `player_text_limit` bytes.
std::string player_text(std::string_view text);

// [title, artist, playing] with both texts cut by `player_text`, or null when the title is empty.
Json track_answer(const std::string& title, const std::string& artist, bool playing);

// The error text when the media properties cannot be read: "message (code)", or the code alone;
// the message cut by `player_text`.
std::string media_error_text(std::string_view message, std::string_view code);

// A cover address the player publishes, as the page may get it: nothing when longer than
// `player_text_limit` (a cut address would name another picture).
std::optional<std::string> player_cover_address(std::string url);

// "play_pause", "next", "prev" exactly; anything else is no control.
std::optional<MediaControl> control_for_action(std::string_view action);

// RFC 4648 Base64 with "=" padding and no line breaks.
std::string base64_encode(std::string_view bytes);

// "data:image/jpeg;base64," and the bytes' Base64, whatever the picture's real format.
std::string jpeg_data_url(std::string_view bytes);

}  // namespace twl

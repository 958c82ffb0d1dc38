#pragma once
// The rules of the media session controller on plain data: which session belongs to the chosen
// player, the track answer, the control actions and the thumbnail's data URL.
#include <cstddef>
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

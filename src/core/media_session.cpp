/*
 * Decides which media session to follow and shapes what is said about it, without calling any
 * system media interface. A named target is matched against application ids. For following
 * whatever plays, `SessionMemory` turns successive polls into start and activity times, and
 * `session_to_follow` ranks sessions by them. The remaining functions bound player texts, build
 * the JSON answers, map action names and encode pictures. Only `SessionMemory` keeps state between
 * calls, guarded by its mutex.
 */
#include "core/media_session.h"

#include "core/markup_text.h"

namespace twl {

// Matches by substring. Only the id is lowered beforehand, so `target` must already be in lower
// case to match.
bool session_belongs_to(std::string_view lowered_app_id, std::string_view target) {
  if (target.empty() || target == "netease") {
    return lowered_app_id.find("cloudmusic") != std::string_view::npos ||
           lowered_app_id.find("netease") != std::string_view::npos;
  }
  return lowered_app_id.find(target) != std::string_view::npos;
}

std::optional<std::size_t> find_target_session(
    const std::vector<std::optional<std::string>>& app_ids, std::string_view target) {
  for (std::size_t i = 0; i < app_ids.size(); ++i) {
    if (app_ids[i] && session_belongs_to(lower_case_utf8(*app_ids[i]), target)) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> session_to_follow(const std::vector<SessionFacts>& sessions) {
  using Time = std::chrono::steady_clock::time_point;
  // Picks the best of the sessions `eligible` admits; `later` orders two by their time.
  auto best = [&](auto eligible, auto time_of) -> std::optional<std::size_t> {
    std::optional<std::size_t> chosen;
    for (std::size_t i = 0; i < sessions.size(); ++i) {
      if (!eligible(sessions[i])) continue;
      if (!chosen) {
        chosen = i;
        continue;
      }
      // An empty optional compares less than any time, and two empty ones compare equal. A full
      // tie keeps the earlier index.
      std::optional<Time> mine = time_of(sessions[i]), theirs = time_of(sessions[*chosen]);
      // Unknown times count as the oldest; equal times go to the current session.
      if (mine > theirs || (mine == theirs && sessions[i].current && !sessions[*chosen].current))
        chosen = i;
    }
    return chosen;
  };
  auto playing = best([](const SessionFacts& s) { return s.state == PlaybackState::Playing; },
                      [](const SessionFacts& s) { return s.started_playing; });
  if (playing) return playing;
  // Every time is empty here, so the first session marked current wins.
  auto current = best([](const SessionFacts& s) { return s.current; },
                      [](const SessionFacts&) { return std::optional<Time>(); });
  if (current) return current;
  return best([](const SessionFacts& s) { return s.state == PlaybackState::Paused; },
              [](const SessionFacts& s) { return s.last_active; });
}

std::optional<std::size_t> SessionMemory::follow(const std::vector<Sighting>& sessions,
                                                 std::chrono::steady_clock::time_point now) {
  std::vector<SessionFacts> facts;
  facts.reserve(sessions.size());
  std::lock_guard lock(mutex_);
  // Built afresh and swapped in at the end, which is how keys missing from this poll are
  // forgotten.
  std::map<std::string, Remembered, std::less<>> seen;
  for (const auto& s : sessions) {
    Remembered r;
    if (auto it = known_.find(s.key); it != known_.end()) r = it->second;
    // The earlier entry of this same poll takes precedence over the older memory, so repeated keys
    // build on each other.
    if (auto it = seen.find(s.key); it != seen.end()) r = it->second;  // a key listed twice
    if (s.state == PlaybackState::Playing) {
      // Set only when a run begins. Playing at polls 10 s and 12 s, then paused at 14 s, gives a
      // start of 10 that is cleared at 14, while `last_active` stays 12.
      if (!r.started_playing) r.started_playing = now;
      r.last_active = now;
    } else {
      r.started_playing.reset();
    }
    seen[s.key] = r;
    facts.push_back({s.state, s.current, r.started_playing, r.last_active});
  }
  known_ = std::move(seen);
  return session_to_follow(facts);
}

std::string app_name_from_app_id(std::string_view app_id) {
  // A trailing '!' has no application part after it, so such an id goes on to the path rules.
  if (auto bang = app_id.rfind('!'); bang != std::string_view::npos && bang + 1 < app_id.size())
    return std::string(app_id.substr(bang + 1));
  if (auto slash = app_id.find_last_of("\\/"); slash != std::string_view::npos)
    app_id.remove_prefix(slash + 1);
  // The size test keeps a bare ".exe" from becoming an empty name.
  if (app_id.size() > 4 && lower_case_utf8(app_id.substr(app_id.size() - 4)) == ".exe")
    app_id.remove_suffix(4);
  return std::string(app_id);
}

std::string player_name_text(std::string_view name) {
  // The four spare bytes keep a character that straddles the limit whole during validation. One at
  // bytes 94 to 97 is still intact in the 100-byte slice, and the final cut then drops it cleanly
  // at 94. The second bound is also needed because a replaced byte grows to three.
  return bounded_text(valid_utf8_text(name.substr(0, player_name_limit + 4)), player_name_limit);
}

// Unlike `track_answer`, an empty title still gives an array, so the player name gets through.
Json followed_track_answer(const std::string& title, const std::string& artist, bool playing,
                           std::string_view player_name) {
  return Json::array(
      {player_text(title), player_text(artist), playing, player_name_text(player_name)});
}

std::string player_text(std::string_view text) {
  return bounded_text(valid_utf8_text(text.substr(0, player_text_limit + 4)), player_text_limit);
}

Json track_answer(const std::string& title, const std::string& artist, bool playing) {
  if (title.empty()) return nullptr;
  return Json::array({player_text(title), player_text(artist), playing});
}

std::string media_error_text(std::string_view message, std::string_view code) {
  if (message.empty()) return std::string(code);
  return player_text(message) + " (" + std::string(code) + ")";
}

std::optional<std::string> player_cover_address(std::string url) {
  // An address of exactly the limit still passes.
  if (url.size() > player_text_limit) return std::nullopt;
  return url;
}

std::optional<MediaControl> control_for_action(std::string_view action) {
  if (action == "play_pause") return MediaControl::PlayPause;
  if (action == "next") return MediaControl::Next;
  if (action == "prev") return MediaControl::Previous;
  return std::nullopt;
}

std::string base64_encode(std::string_view bytes) {
  static constexpr char alphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Rounds up to whole groups of three: 4 bytes reserve 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // Without the unsigned cast, a byte from 0x80 up could be sign-extended and overwrite its
    // neighbours' bits in `group`.
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(bytes[i + k]); };
    // "Man" is 0x4D616E, which splits into 19, 22, 5 and 46: "TWFu".
    unsigned group = (b(0) << 16) | (b(1) << 8) | b(2);
    out += alphabet[(group >> 18) & 63];
    out += alphabet[(group >> 12) & 63];
    out += alphabet[(group >> 6) & 63];
    out += alphabet[group & 63];
  }
  // One or two bytes may remain, with the missing low bits left zero: "M" gives "TQ==" and "Ma"
  // gives "TWE=".
  std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    unsigned group = static_cast<unsigned char>(bytes[i]) << 16;
    if (rest == 2) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += alphabet[(group >> 18) & 63];
    out += alphabet[(group >> 12) & 63];
    out += rest == 2 ? alphabet[(group >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string jpeg_data_url(std::string_view bytes) {
  return "data:image/jpeg;base64," + base64_encode(bytes);
}

}  // namespace twl

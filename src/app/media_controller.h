#pragma once
// The media commands: the chosen player's track, its controls and its cover picture.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/endpoints.h"
#include "core/bounded_reads.h"
#include "core/cover_lookup.h"
#include "core/dispatcher.h"
#include "core/protocol.h"
#include "core/target_player.h"
#include "platform/http_client.h"
#include "platform/media_sessions.h"

namespace twl {

struct MediaBackends {
  std::shared_ptr<MediaSessions> sessions;
  // A new client for each lookup that reaches the network.
  std::function<HttpClientResult()> make_http_client;
  // Reads a player's local cover files; none where players publish no files.
  std::shared_ptr<BoundedReads> cover_files = {};
  // How long a lookup waits for the player's own picture, and then for the searches.
  std::chrono::steady_clock::duration lookup_wait = cover_wait;
};

CoverServices cover_services(const Endpoints& endpoints);

// The session "any" follows now, with its name for people.
struct FollowedSession {
  std::string handle;
  std::string name;
  bool playing = false;
};
std::optional<FollowedSession> followed_session(MediaSessions& sessions,
                                                const TargetPlayer& target);

// The target session's handle, or nothing.
std::optional<std::string> find_target_session(MediaSessions& sessions, const TargetPlayer& target);

// `fetch_netease_music_info`: null, [title, artist, playing], or the error text; with "any",
// [title, artist, playing, player name] for the followed session (the title may be empty).
Answer fetch_track(MediaSessions& sessions, const TargetPlayer& target);

// `control_system_media`: always null.
Answer control_media(MediaSessions& sessions, const TargetPlayer& target, std::string_view action);

using PlayerCoverDone = std::function<void(std::optional<std::string>)>;

// The target session's own cover, handed to `done`: a data URL, or the HTTPS address it
// publishes, or nothing. The session is asked on the calling thread; a local file or an
// http:// picture is read elsewhere and given up at the backends' `lookup_wait`. A file or a
// fetched picture counts only when its first bytes make it a picture, and its data URL says which.
void start_player_cover(const MediaBackends& backends, const TargetPlayer& target,
                        PlayerCoverDone done);

// The same, waited for on the calling thread.
std::optional<std::string> thumbnail_data_url(const MediaBackends& backends,
                                              const TargetPlayer& target);

// `get_random_cover_url`: the player's own cover, else the search race. Holds the calling thread
// only while the session is asked; `reply` comes from whichever thread ends the lookup.
void start_cover_url(const MediaBackends& backends, const TargetPlayer& target,
                     const CoverServices& services, const std::string& song,
                     const std::string& artist, Reply reply);

// The same, waited for on the calling thread.
Answer cover_url(const MediaBackends& backends, const TargetPlayer& target,
                 const CoverServices& services, const std::string& song, const std::string& artist);

}  // namespace twl

#pragma once
// The media commands: the chosen player's track, its controls and its cover picture.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/endpoints.h"
#include "core/cover_lookup.h"
#include "core/protocol.h"
#include "core/target_player.h"
#include "platform/http_client.h"
#include "platform/media_sessions.h"

namespace twl {

struct MediaBackends {
  std::shared_ptr<MediaSessions> sessions;
  // A new client for each lookup that reaches the network.
  std::function<HttpClientResult()> make_http_client;
};

CoverServices cover_services(const Endpoints& endpoints);

// The target session's handle, or nothing.
std::optional<std::string> find_target_session(MediaSessions& sessions, const TargetPlayer& target);

// `fetch_netease_music_info`: null, [title, artist, playing], or the error text.
Answer fetch_track(MediaSessions& sessions, const TargetPlayer& target);

// `control_system_media`: always null.
Answer control_media(MediaSessions& sessions, const TargetPlayer& target, std::string_view action);

// The target session's cover: a data URL of its bytes, or the picture address it publishes.
std::optional<std::string> thumbnail_data_url(MediaSessions& sessions, const TargetPlayer& target);

// `get_random_cover_url`: the thumbnail, else the search race.
Answer cover_url(const MediaBackends& backends, const TargetPlayer& target,
                 const CoverServices& services, const std::string& song, const std::string& artist);

}  // namespace twl

#include "app/media_controller.h"

namespace twl {

CoverServices cover_services(const Endpoints& endpoints) {
  return {endpoints.itunes, endpoints.netease, endpoints.netease_referer,
          endpoints.netease_default_cover, endpoints.deezer};
}

std::optional<std::string> find_target_session(MediaSessions& sessions,
                                               const TargetPlayer& target) {
  auto entries = sessions.list();
  std::vector<std::optional<std::string>> app_ids;
  app_ids.reserve(entries.size());
  for (const auto& entry : entries) app_ids.push_back(entry.app_id);
  auto index = find_target_session(app_ids, target.for_lookup());
  if (!index) return std::nullopt;
  return entries[*index].handle;
}

Answer fetch_track(MediaSessions& sessions, const TargetPlayer& target) {
  auto handle = find_target_session(sessions, target);
  if (!handle) return Answer::success(nullptr);
  bool playing = sessions.is_playing(*handle);
  auto properties = sessions.properties(*handle);
  if (auto* error = std::get_if<std::string>(&properties)) return Answer::failure(*error);
  const auto& read = std::get<MediaProperties>(properties);
  return Answer::success(track_answer(read.title, read.artist, playing));
}

Answer control_media(MediaSessions& sessions, const TargetPlayer& target, std::string_view action) {
  auto handle = find_target_session(sessions, target);
  if (!handle) return Answer::success(nullptr);
  if (auto control = control_for_action(action)) sessions.send(*handle, *control);
  return Answer::success(nullptr);
}

std::optional<std::string> thumbnail_data_url(MediaSessions& sessions, const TargetPlayer& target) {
  auto handle = find_target_session(sessions, target);
  if (!handle) return std::nullopt;
  auto thumbnail = sessions.thumbnail(*handle);
  if (!thumbnail) return std::nullopt;
  if (auto* address = std::get_if<ThumbnailAddress>(&*thumbnail))
    return player_cover_address(address->url);
  return jpeg_data_url(std::get<ThumbnailBytes>(*thumbnail).bytes);
}

Answer cover_url(const MediaBackends& backends, const TargetPlayer& target,
                 const CoverServices& services, const std::string& song,
                 const std::string& artist) {
  if (auto thumbnail = thumbnail_data_url(*backends.sessions, target))
    return Answer::success(*thumbnail);
  auto client = backends.make_http_client();
  if (auto* error = std::get_if<std::string>(&client)) return Answer::failure(*error);
  auto fetch = std::make_shared<const HttpFetch>(
      [client = std::get<std::shared_ptr<const HttpClient>>(client)](const HttpRequest& request) {
        return client->fetch(request);
      });
  return Answer::success(race_cover_url(services, song, artist, std::move(fetch)));
}

}  // namespace twl

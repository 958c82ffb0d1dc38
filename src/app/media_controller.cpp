/*
 * Answers the media commands by choosing a player's session and asking it for its track, a control
 * or its picture. The session is looked up anew for each command, through followed_session when
 * the target follows any player and through the session list otherwise. A cover runs as a chain of
 * callbacks: the player's own picture comes first, and the search race starts when that hands back
 * nothing. Those callbacks may run before the starting function returns or later on another
 * thread; thumbnail_data_url and cover_url wrap the chain in a promise and block for its answer.
 */
#include "app/media_controller.h"

#include <future>

#include "core/async_runtime.h"
#include "core/image_type.h"

namespace twl {
namespace {

bool has_scheme(std::string_view url, std::string_view scheme) {
  if (url.size() < scheme.size()) return false;
  for (std::size_t i = 0; i < scheme.size(); ++i) {
    char c = url[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != scheme[i]) return false;
  }
  return true;
}

// A picture by its first bytes, as a data URL naming its type; nothing otherwise.
std::optional<std::string> picture_url(const std::optional<std::string>& bytes) {
  return bytes ? image_data_url(*bytes) : std::nullopt;
}

// An http:// picture the player names, fetched with the cover searches' client and limits (its
// time and size caps; redirects are never followed) on a thread of its own.
void fetch_player_picture(const MediaBackends& backends, const std::string& url,
                          PlayerCoverDone done) {
  HttpClientResult client = backends.make_http_client();
  if (!client) return done(std::nullopt);  // no client: no picture, as any failed fetch
  // Held by both the fetching thread and the deadline, so it outlives this call. `done` has moved
  // into it: from here on an answer can go through `first` alone.
  auto first = std::make_shared<FirstOffer<std::optional<std::string>>>(std::move(done));
  // Taken before the thread starts, so the time spent starting it counts against the wait.
  auto deadline = std::chrono::steady_clock::now() + backends.lookup_wait;
  bool started = spawn_detached([first, client = *client, url] {
    first->offer(picture_url(client->fetch(HttpRequest{HttpRequest::Method::Get, url, {}, {}})));
  });
  // No thread will ever offer a picture, so nothing is offered now and the caller need not sit out
  // the deadline.
  if (!started) return (void)first->offer(std::nullopt);
  offer_at_deadline(first, deadline, std::optional<std::string>());
}

void start_search(const MediaBackends& backends, const CoverServices& services,
                  const std::string& song, const std::string& artist, Reply reply) {
  HttpClientResult client = backends.make_http_client();
  if (!client) return reply(Answer::failure(client.error().message));
  // The race may outlast this call, so the function it fetches with owns the client.
  auto fetch = std::make_shared<const HttpFetch>(
      [client = std::move(client).value()](const HttpRequest& request) {
        return client->fetch(request);
      });
  // The searches get the whole `lookup_wait` again, whatever the player's picture used: with 200
  // ms, a picture given up at its deadline is followed by up to 200 ms of searching.
  start_cover_race(
      services, song, artist, std::move(fetch),
      [reply = std::move(reply)](std::string url) { reply(Answer::success(std::move(url))); },
      backends.lookup_wait);
}

}  // namespace

CoverServices cover_services(const Endpoints& endpoints) {
  // Filled by position, and the five settings share one type, so two in the wrong order would
  // still compile.
  return {endpoints.itunes, endpoints.netease, endpoints.netease_referer,
          endpoints.netease_default_cover, endpoints.deezer};
}

std::optional<FollowedSession> followed_session(MediaSessions& sessions,
                                                const TargetPlayer& target) {
  auto surveyed = sessions.survey();
  std::vector<SessionMemory::Sighting> sightings;
  sightings.reserve(surveyed.size());
  // One sighting for each surveyed session, in the same order: the index that comes back is used
  // on `surveyed`, so skipping a session here would pick the wrong one.
  for (const auto& s : surveyed) sightings.push_back({s.handle, s.state, s.current});
  auto index = target.any_sessions().follow(sightings, std::chrono::steady_clock::now());
  if (!index) return std::nullopt;
  auto& chosen = surveyed[*index];
  return FollowedSession{std::move(chosen.handle), std::move(chosen.name),
                         chosen.state == PlaybackState::Playing};
}

std::optional<std::string> find_target_session(MediaSessions& sessions,
                                               const TargetPlayer& target) {
  if (target.follows_any()) {
    auto followed = followed_session(sessions, target);
    if (!followed) return std::nullopt;
    return followed->handle;
  }
  auto entries = sessions.list();
  // Runs parallel to `entries`, sessions without an app id included, so that the index found fits
  // both.
  std::vector<std::optional<std::string>> app_ids;
  app_ids.reserve(entries.size());
  for (const auto& entry : entries) app_ids.push_back(entry.app_id);
  auto index = find_target_session(app_ids, target.for_lookup());
  if (!index) return std::nullopt;
  return entries[*index].handle;
}

Answer fetch_track(MediaSessions& sessions, const TargetPlayer& target) {
  if (target.follows_any()) {
    auto followed = followed_session(sessions, target);
    // No session is a success holding null, while a session whose properties cannot be read is a
    // failure with its text.
    if (!followed) return Answer::success(nullptr);
    Result<MediaProperties> properties = sessions.properties(followed->handle);
    if (!properties) return Answer::failure(properties.error().message);
    return Answer::success(followed_track_answer(properties->title, properties->artist,
                                                 followed->playing, followed->name));
  }
  auto handle = find_target_session(sessions, target);
  if (!handle) return Answer::success(nullptr);
  bool playing = sessions.is_playing(*handle);
  Result<MediaProperties> properties = sessions.properties(*handle);
  if (!properties) return Answer::failure(properties.error().message);
  const MediaProperties& read = *properties;
  return Answer::success(track_answer(read.title, read.artist, playing));
}

Answer control_media(MediaSessions& sessions, const TargetPlayer& target, std::string_view action) {
  auto handle = find_target_session(sessions, target);
  if (!handle) return Answer::success(nullptr);
  // An unknown action sends nothing and is still answered with null, just as a missing session is.
  if (auto control = control_for_action(action)) sessions.send(*handle, *control);
  return Answer::success(nullptr);
}

// Each path calls `done` once, which the waiting callers rely on: a call left out would block them
// for good, and a second would throw from the promise.
void start_player_cover(const MediaBackends& backends, const TargetPlayer& target,
                        PlayerCoverDone done) {
  auto handle = find_target_session(*backends.sessions, target);
  if (!handle) return done(std::nullopt);
  auto thumbnail = backends.sessions->thumbnail(*handle);
  if (!thumbnail) return done(std::nullopt);
  // The system's own thumbnail stream: sent as it comes.
  if (auto* bytes = std::get_if<ThumbnailBytes>(&*thumbnail))
    return done(jpeg_data_url(bytes->bytes));
  if (auto* address = std::get_if<ThumbnailAddress>(&*thumbnail)) {
    // An HTTPS address is handed on without being fetched. Addresses that are neither https: nor
    // http: give nothing.
    if (has_scheme(address->url, "https:")) return done(player_cover_address(address->url));
    if (has_scheme(address->url, "http:"))
      return fetch_player_picture(backends, address->url, std::move(done));
    return done(std::nullopt);
  }
  if (!backends.cover_files) return done(std::nullopt);
  // Bytes and addresses have returned above, so the variant holds a file here; a further kind of
  // thumbnail would need its own branch before this std::get.
  backends.cover_files->read(
      std::get<ThumbnailFile>(*thumbnail).path,
      std::chrono::steady_clock::now() + backends.lookup_wait,
      [done = std::move(done)](std::optional<std::string> bytes) { done(picture_url(bytes)); });
}

std::optional<std::string> thumbnail_data_url(const MediaBackends& backends,
                                              const TargetPlayer& target) {
  // Shared with the callback because get() can return while the answering thread is still inside
  // set_value; a promise on this stack could be gone by then.
  auto answer = std::make_shared<std::promise<std::optional<std::string>>>();
  auto future = answer->get_future();
  start_player_cover(backends, target, [answer](std::optional<std::string> url) {
    answer->set_value(std::move(url));
  });
  return future.get();
}

void start_cover_url(const MediaBackends& backends, const TargetPlayer& target,
                     const CoverServices& services, const std::string& song,
                     const std::string& artist, Reply reply) {
  start_player_cover(backends, target,
                     [backends, services, song, artist,
                      reply = std::move(reply)](std::optional<std::string> own) mutable {
                       if (own) return reply(Answer::success(std::move(*own)));
                       start_search(backends, services, song, artist, std::move(reply));
                     });
}

Answer cover_url(const MediaBackends& backends, const TargetPlayer& target,
                 const CoverServices& services, const std::string& song,
                 const std::string& artist) {
  // Shared for the same reason as in thumbnail_data_url.
  auto answer = std::make_shared<std::promise<Answer>>();
  auto future = answer->get_future();
  start_cover_url(backends, target, services, song, artist,
                  [answer](const Answer& a) { answer->set_value(a); });
  return future.get();
}

}  // namespace twl

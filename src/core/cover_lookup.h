#pragma once
// The cover picture race: three music search services asked at once, the first picture URL
// wins, a built-in picture when none answers in time.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/endpoint_setting.h"
#include "core/http_request.h"

namespace twl {

inline constexpr std::chrono::seconds cover_wait{3};
inline constexpr std::size_t cover_channel_capacity = 3;
inline constexpr std::string_view browser_user_agent =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/125.0.0.0 Safari/537.36";

struct CoverServices {
  EndpointSetting itunes;                 // base address
  EndpointSetting netease;                // base address
  EndpointSetting netease_referer;        // the service's web origin
  EndpointSetting netease_default_cover;  // its stock picture for tracks without a cover
  EndpointSetting deezer;                 // base address
};

// Every byte but ASCII letters, digits and "-._~" as "%XX" (upper-case hex).
std::string percent_encode(std::string_view text);

// application/x-www-form-urlencoded: letters, digits and "*-._" kept, a blank as "+".
std::string form_urlencode(const std::vector<std::pair<std::string, std::string>>& fields);

// The 150 x 150 round gradient picture, as a 422-character SVG data URL.
const std::string& placeholder_cover_url();

// One service's search: the request (nothing when a setting it needs is invalid: no request is
// made) and how its answer body becomes a picture URL (nothing: the task sends nothing).
struct CoverSearch {
  std::optional<HttpRequest> request;
  std::function<std::optional<std::string>(std::string_view body)> read;
};

// iTunes, NetEase, Deezer, in that order.
std::vector<CoverSearch> cover_searches(const CoverServices& services, const std::string& song,
                                        const std::string& artist);

std::optional<std::string> itunes_cover(std::string_view body);
std::optional<std::string> netease_cover(std::string_view body, std::string_view default_cover);
std::optional<std::string> deezer_cover(std::string_view body);

// Answers a whole body, or nothing when the request failed in any way.
using HttpFetch = std::function<std::optional<std::string>(const HttpRequest&)>;

// The end of a lookup: called once, on whichever thread got there first.
using CoverDone = std::function<void(std::string url)>;

// Starts the three searches as detached tasks sharing `fetch` and returns at once; `done` gets
// the first URL sent, exactly as sent, or the placeholder once `wait` has passed. Nothing waits
// on the caller's thread.
void start_cover_race(const CoverServices& services, const std::string& song,
                      const std::string& artist, std::shared_ptr<const HttpFetch> fetch,
                      CoverDone done, std::chrono::steady_clock::duration wait = cover_wait);

// The same race, waited for on the calling thread.
std::string race_cover_url(const CoverServices& services, const std::string& song,
                           const std::string& artist, std::shared_ptr<const HttpFetch> fetch,
                           std::chrono::steady_clock::duration wait = cover_wait);

}  // namespace twl

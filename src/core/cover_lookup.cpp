/*
 * Builds one HTTP request per search service, pairs it with the function that reads its answer,
 * and races them. Each search is a detached task that offers its URL to one shared FirstOffer,
 * which also receives the placeholder at the deadline. An invalid setting, a failed fetch and an
 * unreadable answer end alike: that search offers nothing. The blocking variant wraps the same
 * race in a channel and waits on it.
 */
#include "core/cover_lookup.h"

#include "core/async_runtime.h"
#include "core/json.h"
#include "core/media_session.h"

namespace twl {
namespace {

constexpr char hex_digits[] = "0123456789ABCDEF";

// The byte is unsigned so that both halves index 0 to 15: 0xE6 gives 14 and 6, hence "%E6". A
// negative char would index outside the digits.
void append_escaped(std::string& out, unsigned char byte) {
  out += '%';
  out += hex_digits[byte >> 4];
  out += hex_digits[byte & 15];
}

// Tests ASCII ranges directly, so the locale has no say and the bytes of UTF-8 characters are
// always escaped.
bool is_alnum(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// What standard URL parsing does to a query of a special (http/https) address: blanks, double
// quotes and the few other bytes of its percent-encode set become "%XX".
std::string query_wire_form(std::string_view query) {
  std::string out;
  for (unsigned char c : query) {
    // "%" is not in this set, so escapes already made by percent_encode pass through and are not
    // encoded twice.
    if (c <= 0x20 || c >= 0x7F || c == '"' || c == '#' || c == '<' || c == '>' || c == '\'')
      append_escaped(out, c);
    else
      out += static_cast<char>(c);
  }
  return out;
}

// The base address without a trailing "/", so that a fixed path follows it directly.
std::string base_of(const EndpointSetting& setting) {
  std::string base = setting.value;
  if (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

// The result points into `document`, which must outlive it. A missing key, an index past the end
// and a step into a plain value all throw inside at() and come back as null.
const Json* pointer_lookup(const Json& document, const char* pointer) {
  try {
    return &document.at(Json::json_pointer(pointer));
  } catch (const Json::exception&) {
    return nullptr;
  }
}

std::optional<Json> parse_body(std::string_view body) {
  // With exceptions off, malformed or empty text gives a discarded value, so an HTML error page
  // ends as nothing.
  Json document = Json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded()) return std::nullopt;
  return document;
}

// The search resumes behind the inserted text, so a replacement is never scanned again. `from`
// must not be empty: it would match at every position and the loop would not end.
std::string replace_all(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

constexpr std::string_view placeholder_svg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="150" height="150"><defs>)svg"
    R"svg(<linearGradient id="g" x1="0%" y1="0%" x2="100%" y2="100%">)svg"
    R"svg(<stop offset="0%" stop-color="#a8edea"/><stop offset="100%" stop-color="#fed6e3"/>)svg"
    R"svg(</linearGradient></defs><rect width="150" height="150" rx="75" fill="url(#g)"/></svg>)svg";

}  // namespace

std::string percent_encode(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (is_alnum(c) || c == '-' || c == '.' || c == '_' || c == '~')
      out += static_cast<char>(c);
    else
      append_escaped(out, c);
  }
  return out;
}

// Differs from percent_encode in three bytes: a blank becomes "+", "*" is kept and "~" is escaped.
std::string form_urlencode(const std::vector<std::pair<std::string, std::string>>& fields) {
  auto encode = [](std::string_view text, std::string& out) {
    for (unsigned char c : text) {
      if (is_alnum(c) || c == '*' || c == '-' || c == '.' || c == '_')
        out += static_cast<char>(c);
      else if (c == ' ')
        out += '+';
      else
        append_escaped(out, c);
    }
  };
  std::string out;
  for (const auto& [name, value] : fields) {
    // Every pair adds at least "=", so `out` is empty only before the first one.
    if (!out.empty()) out += '&';
    encode(name, out);
    out += '=';
    encode(value, out);
  }
  return out;
}

const std::string& placeholder_cover_url() {
  // Built once on the first call, which is thread-safe for a local static; the reference stays
  // valid afterwards.
  static const std::string url = "data:image/svg+xml;base64," + base64_encode(placeholder_svg);
  return url;
}

std::optional<std::string> itunes_cover(std::string_view body) {
  auto document = parse_body(body);
  if (!document) return std::nullopt;
  const Json* value = pointer_lookup(*document, "/results/0/artworkUrl100");
  if (!value || !value->is_string()) return std::nullopt;
  // The size is part of the picture's address, so rewriting it asks for a larger one. An address
  // without that mark is returned unchanged.
  return replace_all(value->get<std::string>(), "100x100bb", "300x300bb");
}

std::optional<std::string> netease_cover(std::string_view body, std::string_view default_cover) {
  auto document = parse_body(body);
  if (!document) return std::nullopt;
  const Json* value = pointer_lookup(*document, "/result/songs/0/al/picUrl");
  if (!value || !value->is_string()) return std::nullopt;
  auto url = value->get<std::string>();
  // Compared before the rewrite to https, so `default_cover` has to be in the form the service
  // sends. The stock picture counts as no answer, which leaves the race to the others.
  if (url.empty() || url == default_cover) return std::nullopt;
  return replace_all(std::move(url), "http://", "https://") + "?param=300y300";
}

std::optional<std::string> deezer_cover(std::string_view body) {
  auto document = parse_body(body);
  if (!document) return std::nullopt;
  // A text cover_medium decides alone, even an empty one.
  const Json* medium = pointer_lookup(*document, "/data/0/album/cover_medium");
  if (medium && medium->is_string()) {
    auto url = medium->get<std::string>();
    return url.empty() ? std::nullopt : std::optional(std::move(url));
  }
  // Reached only when cover_medium is missing or not text, such as null.
  const Json* big = pointer_lookup(*document, "/data/0/album/cover_big");
  if (big && big->is_string() && !big->get_ref<const std::string&>().empty())
    return big->get<std::string>();
  return std::nullopt;
}

std::vector<CoverSearch> cover_searches(const CoverServices& services, const std::string& song,
                                        const std::string& artist) {
  const std::string term = song + " " + artist;
  const std::string user_agent(browser_user_agent);
  // Three slots whatever the settings, so an index always means the same service; a skipped one
  // merely has no request.
  std::vector<CoverSearch> searches(3);

  if (services.itunes.valid) {
    searches[0].request = HttpRequest{
        HttpRequest::Method::Get,
        base_of(services.itunes) + "/search?term=" + percent_encode(term) + "&media=music&limit=1",
        {},
        {}};
  }
  searches[0].read = itunes_cover;

  if (services.netease.valid && services.netease_referer.valid &&
      services.netease_default_cover.valid) {
    searches[1].request =
        HttpRequest{HttpRequest::Method::Post,
                    base_of(services.netease) + "/api/search/get/web",
                    {{"Referer", services.netease_referer.value}, {"User-Agent", user_agent}},
                    form_urlencode({{"s", term}, {"type", "1"}, {"limit", "1"}, {"offset", "0"}})};
  }
  // The setting is copied into the closure, since detached tasks may call it after `services` is
  // gone.
  searches[1].read = [default_cover = services.netease_default_cover.value](std::string_view body) {
    return netease_cover(body, default_cover);
  };

  if (services.deezer.valid) {
    // The names are encoded first, so a quote or "&" in a title cannot end the phrase or the
    // parameter. The literal quotes and the blank are left to query_wire_form: song A&B gives
    // track:%22A%26B%22.
    std::string query = "q=track:\"" + percent_encode(song) + "\" artist:\"" +
                        percent_encode(artist) + "\"&limit=1";
    searches[2].request =
        HttpRequest{HttpRequest::Method::Get,
                    base_of(services.deezer) + "/search?" + query_wire_form(query),
                    {{"User-Agent", user_agent}},
                    {}};
  }
  searches[2].read = deezer_cover;
  return searches;
}

void start_cover_race(const CoverServices& services, const std::string& song,
                      const std::string& artist, std::shared_ptr<const HttpFetch> fetch,
                      CoverDone done, std::chrono::steady_clock::duration wait) {
  // Shared by the searches and the deadline watcher, so it lives until the last of them lets go,
  // long after this function has returned.
  auto first = std::make_shared<FirstOffer<std::string>>(std::move(done));
  // Taken before any search starts, so the time spent launching them counts towards the wait.
  auto deadline = std::chrono::steady_clock::now() + wait;
  for (auto& search : cover_searches(services, song, artist)) {
    if (!search.request) continue;  // an invalid setting: that service counts as unreachable
    spawn_detached([first, fetch, search = std::move(search)] {
      auto body = (*fetch)(*search.request);
      if (!body) return;
      if (auto url = search.read(*body)) first->offer(std::move(*url));
    });
  }
  // Searches that all fail do not end the wait early: the answer comes at the deadline. The
  // watcher is a thread of its own, never a runtime worker.
  offer_at_deadline(first, deadline, placeholder_cover_url());
}

std::string race_cover_url(const CoverServices& services, const std::string& song,
                           const std::string& artist, std::shared_ptr<const HttpFetch> fetch,
                           std::chrono::steady_clock::duration wait) {
  // Shared with the callback, which may still run after this function has given up waiting. One
  // slot is enough for the single answer.
  auto answer = std::make_shared<Channel<std::string>>(1);
  start_cover_race(
      services, song, artist, std::move(fetch),
      [answer](std::string url) { answer->try_send(std::move(url)); }, wait);
  // The race always answers by its deadline; the margin only guards against a lost thread.
  auto url =
      answer->receive_until(std::chrono::steady_clock::now() + wait + std::chrono::seconds(5));
  return url ? std::move(*url) : placeholder_cover_url();
}

}  // namespace twl

/*
 * Each fetch runs on a curl handle of its own, so concurrent calls on one client share only its
 * limits, which fetch just reads. curl passes the body piece by piece to collect, which gathers it
 * in a Body on fetch's stack. The transfer result is checked first and the status after it, and
 * the text is handed out only when both pass. make_curl_http_client sets up curl's global state
 * before it builds a client.
 */
#include "platform/linux/curl_http_client.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace twl {
namespace {

struct Body {
  std::string text;
  std::size_t max;
  bool too_large = false;
};

// Returning a count other than the one offered makes curl abort. The cap is inclusive: with max 10
// and 8 bytes held, a piece of 2 is kept and a piece of 3 ends the transfer.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto* body = static_cast<Body*>(user);
  std::size_t length = size * count;
  if (body->text.size() + length > body->max) {
    body->too_large = true;
    return 0;  // makes curl stop with a write error
  }
  body->text.append(data, length);
  return length;
}

class CurlHttpClient : public HttpClient {
 public:
  explicit CurlHttpClient(HttpClientLimits limits) : limits_(limits) {}

  std::optional<std::string> fetch(const HttpRequest& request) const override {
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), curl_easy_cleanup);
    if (!easy) return std::nullopt;
    curl_slist* raw_headers = nullptr;
    for (const auto& [name, value] : request.headers) {
      raw_headers = curl_slist_append(raw_headers, (name + ": " + value).c_str());
    }
    // curl keeps the pointer without copying the list, so the list has to live until
    // curl_easy_perform returns.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(raw_headers,
                                                                        curl_slist_free_all);
    Body body{{}, limits_.max_body};
    CURL* handle = easy.get();
    curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);  // several requests run on threads at once
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(limits_.total_time.count()));
    // This refuses a body whose announced length is over the cap before reading it; collect
    // enforces the cap when no length is given.
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.max_body));
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
    if (headers) curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    if (request.method == HttpRequest::Method::Post) {
      // curl marks a POSTFIELDS body as application/x-www-form-urlencoded.
      curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(request.form_body.size()));
      // Setting this also turns the request into a POST. curl does not copy the bytes, and the
      // size set above lets them contain zeros.
      curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.form_body.c_str());
    }
    // Redirects stay unfollowed (curl's default): a 3xx is no answer, like any status but 2xx.
    if (curl_easy_perform(handle) != CURLE_OK || body.too_large) return std::nullopt;
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    if (!is_success_status(status)) return std::nullopt;
    return std::move(body.text);
  }

 private:
  HttpClientLimits limits_;
};

}  // namespace

HttpClientResult make_curl_http_client(HttpClientLimits limits) {
  // The setup runs once even when threads race here, and its result is kept, so a failure is
  // reported to every later caller as well.
  static std::once_flag once;
  static CURLcode global = CURLE_OK;
  std::call_once(once, [] { global = curl_global_init(CURL_GLOBAL_DEFAULT); });
  if (global != CURLE_OK) return Error{curl_easy_strerror(global)};
  return std::shared_ptr<const HttpClient>(std::make_shared<CurlHttpClient>(limits));
}

}  // namespace twl

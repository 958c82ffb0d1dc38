/*
 * Fetches one URL per call over a shared WinHTTP session and yields the body of a successful
 * response, or nothing at all rather than a partial body. fetch fixes its deadline first, splits
 * the URL, opens a connection and a request for that call alone, sends, checks the status and then
 * gathers the body in pieces. Before each wait on the network the remaining time is worked out
 * anew and set as the request's timeouts. Calls share only the session and the limits.
 */
#include "platform/windows/winhttp_client.h"

#include <windows.h>
//
#include <winhttp.h>

#include <algorithm>
#include <memory>

#include "core/http_request.h"
#include "platform/windows/wide_text.h"

namespace twl {
namespace {

// unique_ptr does not run its deleter on null, so a failed open can be held in a Handle and tested
// afterwards.
struct HandleCloser {
  void operator()(HINTERNET h) const { WinHttpCloseHandle(h); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

using Clock = std::chrono::steady_clock;

// What is left of the request's time, for the next blocking step; at least 1 ms, since 0 would
// mean no limit at all.
int left_ms(Clock::time_point deadline) {
  // Rounded up, so 0.4 ms left still counts as 1 ms and not as 0.
  auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left < 1 ? 1 : static_cast<int>(left);
}

// WinHTTP's timeouts apply to single steps, so this must run again before each blocking call: with
// a 600 ms limit and 400 ms used, the next step gets 200 ms. False means that the time is up or
// the timeouts could not be set, and the caller gives up.
bool limit_next_step(HINTERNET request, Clock::time_point deadline) {
  if (Clock::now() >= deadline) return false;
  int ms = left_ms(deadline);
  return WinHttpSetTimeouts(request, ms, ms, ms, ms);
}

class WinHttpClient : public HttpClient {
 public:
  WinHttpClient(Handle session, HttpClientLimits limits)
      : session_(std::move(session)), limits_(limits) {}

  std::optional<std::string> fetch(const HttpRequest& request) const override {
    const auto deadline = Clock::now() + limits_.total_time;
    std::wstring url = wide_from_utf8(request.url);
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    // Null pointers with non-zero lengths make WinHttpCrackUrl point into url instead of copying.
    // The parts are not null-terminated, so they are copied out by length below, and url must
    // outlive them.
    parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = DWORD(-1);
    if (url.empty() || !WinHttpCrackUrl(url.c_str(), 0, 0, &parts)) return std::nullopt;
    if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) {
      return std::nullopt;
    }
    std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
    // The query is split off from the path: /echo?q=1 arrives as /echo and ?q=1 and is joined
    // again here.
    path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (path.empty()) path = L"/";

    Handle connection(WinHttpConnect(session_.get(), host.c_str(), parts.nPort, 0));
    if (!connection) return std::nullopt;
    const bool post = request.method == HttpRequest::Method::Post;
    // Declared after connection and so closed before it.
    Handle handle(
        WinHttpOpenRequest(connection.get(), post ? L"POST" : L"GET", path.c_str(), nullptr,
                           WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                           parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0));
    HINTERNET r = handle.get();
    if (!r) return std::nullopt;
    DWORD never = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
    WinHttpSetOption(r, WINHTTP_OPTION_REDIRECT_POLICY, &never, sizeof never);

    std::wstring headers;
    for (const auto& [name, value] : request.headers) {
      headers += wide_from_utf8(name) + L": " + wide_from_utf8(value) + L"\r\n";
    }
    if (post) headers += L"Content-Type: application/x-www-form-urlencoded\r\n";
    if (!headers.empty() &&
        !WinHttpAddRequestHeaders(r, headers.c_str(), DWORD(-1), WINHTTP_ADDREQ_FLAG_ADD)) {
      return std::nullopt;
    }
    const std::string& body = request.form_body;
    // The body goes out with the headers: its size is given both as the data passed now and as the
    // total to send.
    if (!limit_next_step(r, deadline) ||
        !WinHttpSendRequest(r, WINHTTP_NO_ADDITIONAL_HEADERS, 0,
                            post ? const_cast<char*>(body.data()) : nullptr,
                            post ? static_cast<DWORD>(body.size()) : 0,
                            post ? static_cast<DWORD>(body.size()) : 0, 0) ||
        !limit_next_step(r, deadline) || !WinHttpReceiveResponse(r, nullptr)) {
      return std::nullopt;
    }
    DWORD status = 0;
    DWORD status_size = sizeof status;
    // A redirect is not followed, so a 302 ends here like a 404.
    if (!WinHttpQueryHeaders(r, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &status_size,
                             WINHTTP_NO_HEADER_INDEX) ||
        !is_success_status(static_cast<long>(status))) {
      return std::nullopt;
    }

    // Only the wait for more data blocks, and it waits at most for what is left of the total
    // time; reading what has arrived does not wait. So a server that trickles its body cannot
    // stretch the request past its limit.
    std::string text;
    char buffer[16384];
    for (;;) {
      DWORD available = 0;
      if (!limit_next_step(r, deadline) || !WinHttpQueryDataAvailable(r, &available)) {
        return std::nullopt;
      }
      if (available == 0) break;
      // Checked before reading, so text cannot outgrow the cap; a body of exactly max_body bytes
      // still passes.
      if (text.size() + available > limits_.max_body) return std::nullopt;
      DWORD got = 0;
      // With 20000 bytes available, this reads at most 16384, and the next round asks again for
      // the rest.
      if (!WinHttpReadData(r, buffer, std::min<DWORD>(available, sizeof buffer), &got)) {
        return std::nullopt;
      }
      text.append(buffer, got);
    }
    return text;
  }

 private:
  Handle session_;
  HttpClientLimits limits_;
};

}  // namespace

// The session is opened without the asynchronous flag; fetch depends on that, since it uses each
// call's result as soon as the call returns.
HttpClientResult make_winhttp_client(HttpClientLimits limits) {
  Handle session(WinHttpOpen(L"Tidewell", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                             WINHTTP_NO_PROXY_BYPASS, 0));
  if (!session) return Error{"WinHttpOpen failed (error " + std::to_string(GetLastError()) + ")"};
  return std::shared_ptr<const HttpClient>(
      std::make_shared<WinHttpClient>(std::move(session), limits));
}

}  // namespace twl

/*
 * Runs the real client against a small server on its own thread, so requests cross an actual
 * loopback socket. The request path selects the reply: an echo of the request, an error, a
 * redirect, an oversized body, a slow body, or a plain hello. Each test builds its own server, and
 * the server's destructor stops and joins the thread before the test ends.
 */
#include "platform/windows/winhttp_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "support/loopback_listener.h"

namespace twl {
namespace {

using namespace std::chrono_literals;
using test_support::LoopbackListener;

// A small HTTP/1.0 server on loopback, one connection at a time, answering by path.
class LoopbackHttpServer {
 public:
  LoopbackHttpServer() : thread_([this] { serve(); }) {}
  // The join comes before the members are destroyed, so serve() cannot touch a listener that is
  // gone.
  ~LoopbackHttpServer() {
    stop_ = true;
    thread_.join();
  }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(listener_.port()) + path;
  }

 private:
  void serve() {
    while (!stop_) {
      fd_set ready;
      FD_ZERO(&ready);
      FD_SET(listener_.socket(), &ready);
      // Waits 50 ms at most, so the loop looks at stop_ regularly even when nobody connects.
      timeval wait{0, 50'000};
      if (select(0, &ready, nullptr, nullptr, &wait) <= 0) continue;
      SOCKET peer = accept(listener_.socket(), nullptr, nullptr);
      if (peer == INVALID_SOCKET) continue;
      answer(peer, read_request(peer));
      shutdown(peer, SD_SEND);
      closesocket(peer);
    }
  }
  // Reads until the blank line and then as many body bytes as Content-Length announces; a single
  // recv may return only part of a request. If the peer closes early or an error occurs, it
  // returns what has arrived so far.
  static std::string read_request(SOCKET peer) {
    std::string text;
    char buffer[4096];
    for (;;) {
      auto end = text.find("\r\n\r\n");
      if (end != std::string::npos) {
        auto length = text.find("Content-Length: ");
        // The header name with its colon and space is 16 characters long, and stoul stops at the
        // line end after the digits.
        std::size_t body = length == std::string::npos ? 0 : std::stoul(text.substr(length + 16));
        if (text.size() >= end + 4 + body) return text;
      }
      int got = recv(peer, buffer, sizeof buffer, 0);
      if (got <= 0) return text;
      text.append(buffer, got);
    }
  }
  void answer(SOCKET peer, const std::string& request) {
    auto send_text = [peer](const std::string& text) {
      send(peer, text.data(), static_cast<int>(text.size()), 0);
    };
    // Cuts out the text between the first two spaces: GET /hello HTTP/1.1 gives /hello. An empty
    // request gives an empty path, because npos + 1 wraps to 0, and gets the default reply.
    auto path = request.substr(request.find(' ') + 1);
    path = path.substr(0, path.find(' '));
    auto reply = [&](const std::string& status, const std::string& extra, const std::string& body) {
      send_text("HTTP/1.0 " + status + "\r\n" + extra +
                "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
    };
    if (path == "/echo?q=1") return reply("200 OK", "", request);
    if (path == "/missing") return reply("404 Not Found", "", "nope");
    if (path == "/redirect") return reply("302 Found", "Location: /hello\r\n", "moved");
    if (path == "/big") return reply("200 OK", "", std::string(2000, 'x'));
    if (path == "/trickle") {
      send_text("HTTP/1.0 200 OK\r\nContent-Length: 40\r\n\r\n");
      // Checking stop_ here keeps the destructor from waiting for the whole two seconds of output.
      for (int i = 0; i < 40 && !stop_; ++i) {
        send_text("x");
        std::this_thread::sleep_for(50ms);
      }
      return;
    }
    reply("200 OK", "", "hello");
  }

  LoopbackListener listener_;
  std::atomic<bool> stop_{false};
  // Must stay last: members are initialised in order, and the thread uses listener_ and stop_ as
  // soon as it starts.
  std::thread thread_;
};

// ADD_FAILURE is used because the fatal ASSERT macros cannot return from a function that has a
// result.
std::shared_ptr<const HttpClient> client(HttpClientLimits limits = {}) {
  HttpClientResult made = make_winhttp_client(limits);
  if (!made) {
    ADD_FAILURE() << made.error().message;
    return nullptr;
  }
  return *made;
}

TEST(WinHttpClient, AnswersOnlyA2xxBodyAndFollowsNoRedirect) {
  LoopbackHttpServer server;
  auto http = client();
  struct Case {
    std::string path;
    std::optional<std::string> body;
  };
  // The 404 and the 302 both carry a body, which must be dropped; following the redirect would
  // have given hello.
  for (const Case& c :
       {Case{"/hello", "hello"}, Case{"/missing", std::nullopt}, Case{"/redirect", std::nullopt}}) {
    EXPECT_EQ(http->fetch({HttpRequest::Method::Get, server.url(c.path), {}, {}}), c.body)
        << c.path;
  }
}

TEST(WinHttpClient, PostsAFormWithTheGivenHeaders) {
  LoopbackHttpServer server;
  auto echo = client()->fetch({HttpRequest::Method::Post,
                               server.url("/echo?q=1"),
                               {{"Referer", "http://127.0.0.1/x"}},
                               "s=a%20b&type=1"});
  ASSERT_TRUE(echo.has_value());
  EXPECT_EQ(echo->substr(0, 20), "POST /echo?q=1 HTTP/");
  EXPECT_NE(echo->find("Referer: http://127.0.0.1/x\r\n"), std::string::npos) << *echo;
  EXPECT_NE(echo->find("Content-Type: application/x-www-form-urlencoded\r\n"), std::string::npos);
  // The form is 14 characters long and must arrive last and byte for byte, with %20 neither
  // decoded nor escaped again.
  EXPECT_EQ(echo->substr(echo->size() - 14), "s=a%20b&type=1");
}

TEST(WinHttpClient, FailsOnOversizedBodiesSlowServersAndOtherSchemes) {
  LoopbackHttpServer server;
  auto http = client({std::chrono::milliseconds(600), 1000});
  // 2000 bytes against a cap of 1000.
  EXPECT_FALSE(http->fetch({HttpRequest::Method::Get, server.url("/big"), {}, {}}).has_value());

  // The server sends a byte every 50 ms for about 2 seconds. No single gap comes near 600 ms, so a
  // limit on each wait alone would let the request run to its end and past the 1500 ms checked
  // here.
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(http->fetch({HttpRequest::Method::Get, server.url("/trickle"), {}, {}}).has_value());
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms)
      << "the limit is for the whole request";

  // These fail while the URL is being examined, before any connection is opened.
  for (const char* url : {"ftp://127.0.0.1/x", "file:///C:/windows/win.ini", "not a url", ""}) {
    EXPECT_FALSE(http->fetch({HttpRequest::Method::Get, url, {}, {}}).has_value()) << url;
  }
}

}  // namespace
}  // namespace twl

/*
 * Runs the real client against loopback servers that each play one prepared answer, then compares
 * what fetch returns. The cases cover the size cap, the status and the URL scheme.
 */
#include "platform/linux/curl_http_client.h"

#include <gtest/gtest.h>

#include "support/linux/loopback_http_server.h"

namespace twl {
namespace {

using test_support::LoopbackHttpServer;

// A new client with default limits for each call, so the cap in these tests is 1 MiB.
std::optional<std::string> get(const std::string& url) {
  auto client = make_curl_http_client().value();
  return client->fetch({HttpRequest::Method::Get, url, {}, {}});
}

TEST(CurlHttpClient, BodiesUpToTheCapAreReadWholeAndLargerOnesFail) {
  // Two quotes and 1048574 letters make 1048576 bytes, exactly the cap; the space added for the
  // second server goes one byte past it.
  const std::string fits = "\"" + std::string((1 << 20) - 2, 'a') + "\"";
  LoopbackHttpServer exact({fits}), over({fits + " "});
  EXPECT_EQ(get(exact.base_url() + "/x"), fits);
  EXPECT_EQ(get(over.base_url() + "/x"), std::nullopt);

  // Without an announced length, the cap can only act on the bytes as they arrive.
  LoopbackHttpServer endless({"", {}, 5u << 20});  // no length given, 5 MiB
  EXPECT_EQ(get(endless.base_url() + "/x"), std::nullopt);
}

TEST(CurlHttpClient, OnlyA2xxAnswerIsAnAnswer) {
  // The same plausible body goes out with every status, so the status alone decides the outcome.
  const std::string body = R"({"results":[{"artworkUrl100":"https://a.example/error500.jpg"}]})";
  struct Case {
    std::string status, headers;
    bool answered;
  };
  const std::vector<Case> cases = {
      {"200 OK", "", true},
      {"203 Non-Authoritative Information", "", true},
      {"301 Moved Permanently", "Location: http://127.0.0.1:9/elsewhere\r\n", false},
      {"302 Found", "Location: https://other.example/\r\n", false},
      {"304 Not Modified", "", false},
      {"404 Not Found", "", false},
      {"500 Internal Server Error", "", false},
      {"503 Service Unavailable", "", false},
  };
  for (const auto& c : cases) {
    LoopbackHttpServer server({body, {}, 0, false, c.status, "application/json", c.headers});
    EXPECT_EQ(get(server.base_url() + "/search"), c.answered ? std::optional(body) : std::nullopt)
        << c.status;
    EXPECT_EQ(server.requests().size(), 1u) << c.status << ": a redirect is never followed";
  }
  // Pins both edges of the accepted range, 200 to 299.
  static_assert(is_success_status(200) && is_success_status(299) && !is_success_status(199) &&
                !is_success_status(300));
}

TEST(CurlHttpClient, OnlyHttpAndHttpsAreSpoken) {
  EXPECT_EQ(get("file:///etc/hostname"), std::nullopt);
  EXPECT_EQ(get("http://127.0.0.1:9/"), std::nullopt);  // nobody listens
}

}  // namespace
}  // namespace twl

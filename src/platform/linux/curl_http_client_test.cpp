#include "platform/linux/curl_http_client.h"

#include <gtest/gtest.h>

#include "platform/linux/loopback_http_server_for_tests.h"

namespace twl {
namespace {

using testing::LoopbackHttpServer;

std::optional<std::string> get(const std::string& url) {
  auto client = std::get<std::shared_ptr<const HttpClient>>(make_curl_http_client());
  return client->fetch({HttpRequest::Method::Get, url, {}, {}});
}

TEST(CurlHttpClient, BodiesUpToTheCapAreReadWholeAndLargerOnesFail) {
  const std::string fits = "\"" + std::string((1 << 20) - 2, 'a') + "\"";
  LoopbackHttpServer exact({fits}), over({fits + " "});
  EXPECT_EQ(get(exact.base_url() + "/x"), fits);
  EXPECT_EQ(get(over.base_url() + "/x"), std::nullopt);

  LoopbackHttpServer endless({"", {}, 5u << 20});  // no length given, 5 MiB
  EXPECT_EQ(get(endless.base_url() + "/x"), std::nullopt);
}

TEST(CurlHttpClient, OnlyHttpAndHttpsAreSpoken) {
  EXPECT_EQ(get("file:///etc/hostname"), std::nullopt);
  EXPECT_EQ(get("http://127.0.0.1:9/"), std::nullopt);  // nobody listens
}

}  // namespace
}  // namespace twl

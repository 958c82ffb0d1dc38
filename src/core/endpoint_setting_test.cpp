/*
 * Checks how an override is turned into a setting and which spellings each endpoint form accepts.
 * The first test runs resolve_endpoint with a null, several bad and one good override; the second
 * feeds a table of texts straight to is_valid_endpoint.
 */
#include "core/endpoint_setting.h"

#include <gtest/gtest.h>

namespace twl {
namespace {

TEST(EndpointSetting, UnsetMeansBuiltInAndAnInvalidOverrideNeverFallsBack) {
  EXPECT_EQ(resolve_endpoint(nullptr, "https://a.example", EndpointForm::BaseUrl).value,
            "https://a.example");
  // Each value fails BaseUrl for its own reason: nothing there, only a blank, no scheme, and a
  // scheme other than http or https.
  for (const char* bad : {"", " ", "127.0.0.1", "ftp://127.0.0.1"}) {
    auto s = resolve_endpoint(bad, "https://a.example", EndpointForm::BaseUrl);
    EXPECT_FALSE(s.valid) << bad;
    EXPECT_EQ(s.value, "") << bad;
  }
  // The optional closing slash is cut from the stored value.
  EXPECT_EQ(resolve_endpoint("http://127.0.0.1:8080/", "x", EndpointForm::BaseUrl).value,
            "http://127.0.0.1:8080");
}

TEST(EndpointSetting, Forms) {
  struct Case {
    const char* text;
    EndpointForm form;
    bool valid;
  };
  // Ports 0 and 65536 lie just outside the accepted range of 1 to 65535. A path is refused for
  // BaseUrl but fine for Url, which still refuses blanks and line breaks.
  const Case cases[] = {
      {"127.0.0.1:53", EndpointForm::Ipv4Port, true},
      {"127.0.0.1", EndpointForm::Ipv4Port, false},
      {"localhost:53", EndpointForm::Ipv4Port, false},
      {"http://127.0.0.1", EndpointForm::BaseUrl, true},
      {"https://host-name.example:443", EndpointForm::BaseUrl, true},
      {"http://[::1]:8080", EndpointForm::BaseUrl, true},
      {"http://127.0.0.1:0", EndpointForm::BaseUrl, false},
      {"http://127.0.0.1:65536", EndpointForm::BaseUrl, false},
      {"http://127.0.0.1/api", EndpointForm::BaseUrl, false},
      {"http://user@127.0.0.1", EndpointForm::BaseUrl, false},
      {"http://", EndpointForm::BaseUrl, false},
      {"http://127.0.0.1/cover.jpg", EndpointForm::Url, true},
      {"http://127.0.0.1/a?b=c", EndpointForm::Url, true},
      {"http://127.0.0.1/a b", EndpointForm::Url, false},
      {"http://127.0.0.1/\r\nX: y", EndpointForm::Url, false},
      {"javascript:alert(1)", EndpointForm::Url, false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_valid_endpoint(c.text, c.form), c.valid) << c.text;
}

}  // namespace
}  // namespace twl

/*
 * Checks the encoders, the request builder and the answer readers on fixed input; nothing here
 * sends a request or runs the race. One set of valid settings feeds the request tests, and a test
 * that needs a broken one replaces it in its own copy. The readers are driven from a table of
 * bodies and expected addresses.
 */
#include "core/cover_lookup.h"

#include <gtest/gtest.h>

namespace twl {
namespace {

// Filled by position in the order of CoverServices' members. Only the second base address ends in
// "/", so the request checks cover its removal as well as an address without one.
CoverServices loopback_services() {
  return {{"http://127.0.0.1:1", true},
          {"http://127.0.0.1:2/", true},
          {"https://music.example", true},
          {"http://p1.example/default.jpg", true},
          {"http://127.0.0.1:3", true}};
}

TEST(CoverLookup, PercentAndFormEncoding) {
  EXPECT_EQ(percent_encode("Hello World Ad"), "Hello%20World%20Ad");
  EXPECT_EQ(percent_encode("a-b.c_d~e/f\"&=+"), "a-b.c_d~e%2Ff%22%26%3D%2B");
  // Two characters of three UTF-8 bytes each give six escapes; this would break if the bytes were
  // handled as signed.
  EXPECT_EQ(percent_encode("晴天"), "%E6%99%B4%E5%A4%A9");
  EXPECT_EQ(form_urlencode({{"s", "Hello World Ad"}, {"type", "1"}}), "s=Hello+World+Ad&type=1");
  // "*" stays and "~" is escaped, the reverse of percent_encode, and separators inside a value
  // cannot be taken for real ones.
  EXPECT_EQ(form_urlencode({{"s", "a&b=c*~"}}), "s=a%26b%3Dc*%7E");
}

TEST(CoverLookup, TheThreeRequestsForHelloWorldByAd) {
  auto searches = cover_searches(loopback_services(), "Hello World", "Ad");
  // Stops here on a wrong count, because the code below indexes all three.
  ASSERT_EQ(searches.size(), 3u);
  using Headers = std::vector<std::pair<std::string, std::string>>;
  const std::string agent(browser_user_agent);

  const auto& itunes = *searches[0].request;
  EXPECT_EQ(itunes.method, HttpRequest::Method::Get);
  EXPECT_EQ(itunes.url, "http://127.0.0.1:1/search?term=Hello%20World%20Ad&media=music&limit=1");
  EXPECT_TRUE(itunes.headers.empty());

  const auto& netease = *searches[1].request;
  EXPECT_EQ(netease.method, HttpRequest::Method::Post);
  // The base was given with a trailing slash, yet the path follows with a single one.
  EXPECT_EQ(netease.url, "http://127.0.0.1:2/api/search/get/web");
  EXPECT_EQ(netease.form_body, "s=Hello+World+Ad&type=1&limit=1&offset=0");
  EXPECT_EQ(netease.headers,
            (Headers{{"Referer", "https://music.example"}, {"User-Agent", agent}}));

  const auto& deezer = *searches[2].request;
  EXPECT_EQ(deezer.method, HttpRequest::Method::Get);
  // The quotes and the blank between the two phrases are escaped by the query step, while the
  // blank inside the title was escaped before it and shows no double encoding.
  EXPECT_EQ(deezer.url,
            "http://127.0.0.1:3/search?q=track:%22Hello%20World%22%20artist:%22Ad%22&limit=1");
  EXPECT_EQ(deezer.headers, (Headers{{"User-Agent", agent}}));

  // Empty names are asked for as they are.
  auto empty = cover_searches(loopback_services(), "", "");
  // The blank that joins song and artist remains when both are empty, so the term is "%20" and not
  // nothing.
  EXPECT_EQ(empty[0].request->url, "http://127.0.0.1:1/search?term=%20&media=music&limit=1");
  EXPECT_EQ(empty[2].request->url,
            "http://127.0.0.1:3/search?q=track:%22%22%20artist:%22%22&limit=1");
}

TEST(CoverLookup, AnInvalidSettingMakesOnlyItsServiceAskNothing) {
  const EndpointSetting invalid{"", false};
  // `asks` lists, in the order iTunes, NetEase, Deezer, whether a request is expected once `spoil`
  // has broken one setting.
  struct Case {
    void (*spoil)(CoverServices&, const EndpointSetting&);
    std::vector<bool> asks;
  };
  // Three of the five settings serve NetEase, so breaking any one of them gives the same row.
  const Case cases[] = {
      {[](CoverServices& s, const EndpointSetting& e) { s.itunes = e; }, {false, true, true}},
      {[](CoverServices& s, const EndpointSetting& e) { s.netease = e; }, {true, false, true}},
      {[](CoverServices& s, const EndpointSetting& e) { s.netease_referer = e; },
       {true, false, true}},
      {[](CoverServices& s, const EndpointSetting& e) { s.netease_default_cover = e; },
       {true, false, true}},
      {[](CoverServices& s, const EndpointSetting& e) { s.deezer = e; }, {true, true, false}},
  };
  for (const auto& c : cases) {
    // Fresh settings for each case, so an earlier broken one does not carry over.
    auto services = loopback_services();
    c.spoil(services, invalid);
    auto searches = cover_searches(services, "a", "b");
    std::vector<bool> asks;
    for (const auto& s : searches) asks.push_back(s.request.has_value());
    EXPECT_EQ(asks, c.asks);
  }
}

TEST(CoverLookup, ReadingTheAnswers) {
  using Url = std::optional<std::string>;
  struct Case {
    int service;  // 0 iTunes, 1 NetEase, 2 Deezer
    std::string body;
    Url url;
  };
  // Kept in its http form, because the reader compares it with the raw address before rewriting
  // the scheme.
  const std::string default_cover = "http://p1.example/default.jpg";
  // Each service has rows for a usable answer and for ones that must yield nothing: a wrong type,
  // an empty list, a body that is not JSON, or an error document without the expected path.
  const Case cases[] = {
      {0, R"({"results":[{"artworkUrl100":"https://a.example/x/100x100bb.jpg"}]})",
       "https://a.example/x/300x300bb.jpg"},
      {0, R"({"results":[{"artworkUrl100":"100x100bb/100x100bb"}]})", "300x300bb/300x300bb"},
      {0, R"({"results":[{"artworkUrl100":""}]})", ""},  // any text, even an empty one
      {0, R"({"results":[{"artworkUrl100":7}]})", std::nullopt},
      {0, R"({"results":[]})", std::nullopt},
      {0, "<html>busy</html>", std::nullopt},
      {1, R"({"result":{"songs":[{"al":{"picUrl":"http://p2.example/a.jpg"}}]}})",
       "https://p2.example/a.jpg?param=300y300"},
      {1, R"({"result":{"songs":[{"al":{"picUrl":"https://p2.example/b.jpg"}}]}})",
       "https://p2.example/b.jpg?param=300y300"},
      {1, R"({"result":{"songs":[{"al":{"picUrl":"http://p1.example/default.jpg"}}]}})",
       std::nullopt},
      {1, R"({"result":{"songs":[{"al":{"picUrl":""}}]}})", std::nullopt},
      {1, R"({"code":-460,"message":"Cheating"})", std::nullopt},
      {2, R"({"data":[{"album":{"cover_medium":"https://d.example/m.jpg","cover_big":"x"}}]})",
       "https://d.example/m.jpg"},
      {2, R"({"data":[{"album":{"cover_medium":"","cover_big":"https://d.example/b.jpg"}}]})",
       std::nullopt},  // a text cover_medium decides alone
      {2, R"({"data":[{"album":{"cover_medium":null,"cover_big":"https://d.example/b.jpg"}}]})",
       "https://d.example/b.jpg"},
      {2, R"({"data":[{"album":{"cover_big":""}}]})", std::nullopt},
      {2, R"({"data":{"0":{"album":{"cover_medium":"k"}}}})", "k"},  // a pointer, not an index
      {2, "", std::nullopt},
  };
  for (const auto& c : cases) {
    // Only the NetEase reader takes the stock picture to reject.
    Url got = c.service == 0   ? itunes_cover(c.body)
              : c.service == 1 ? netease_cover(c.body, default_cover)
                               : deezer_cover(c.body);
    EXPECT_EQ(got, c.url) << c.body;
  }
}

TEST(CoverLookup, PlaceholderIsTheRoundGradientPicture) {
  const std::string& url = placeholder_cover_url();
  // The prefix takes 26 characters, which leaves 396 of base64 for 297 bytes of SVG. As 297
  // divides by 3 there is no "=" padding, which the last check relies on; editing the picture can
  // change both.
  EXPECT_EQ(url.size(), 422u);
  EXPECT_TRUE(url.starts_with("data:image/svg+xml;base64,PHN2Zy")) << url;  // "<svg"
  EXPECT_EQ(url.find_first_of("\n="), std::string::npos);
}

}  // namespace
}  // namespace twl

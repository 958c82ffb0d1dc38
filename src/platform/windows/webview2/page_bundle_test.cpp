/*
 * Checks which addresses belong to the app origin, then the answers from both sources. The
 * embedded bundle is compared with its own table, so the test does not depend on what the page
 * says. The folder case builds a small tree under the temporary directory, with one file beside
 * the served folder that must stay out of reach.
 */
#include "platform/windows/webview2/page_bundle.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>

#include "platform/windows/webview2/embedded_pages.h"
#include "platform/windows/wide_text.h"

namespace twl::wv2 {
namespace {

TEST(PageBundle, OnlyAddressesOnTheAppOriginAreOurs) {
  struct Case {
    std::string_view uri;
    std::optional<std::string_view> path;
  } cases[] = {
      {"https://app.tidewell.island/", "/"},
      {"https://app.tidewell.island", ""},
      {"https://app.tidewell.island/widget?x=1#top", "/widget"},
      {"https://app.tidewell.island/assets/a.js#x?y", "/assets/a.js"},
      {"https://app.tidewell.island.evil.example/", std::nullopt},
      {"https://app.tidewell.islander/", std::nullopt},
      {"http://app.tidewell.island/", std::nullopt},
      {"https://evil.example/https://app.tidewell.island/", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(app_path_of(c.uri), c.path) << c.uri;
    // Both functions must agree. The bare origin has an empty path, which still counts as having
    // one.
    EXPECT_EQ(is_app_uri(c.uri), c.path.has_value()) << c.uri;
  }
}

TEST(PageBundle, TheEmbeddedBundleAnswersItsRoutesWithTheirTypesAndNothingElse) {
  ASSERT_FALSE(embedded_pages().empty());
  std::string_view index;
  for (const EmbeddedFile& file : embedded_pages())
    if (file.name == "index.html") index = {reinterpret_cast<const char*>(file.bytes), file.size};
  ASSERT_FALSE(index.empty());
  EXPECT_NE(embedded_bridge_script().find("window.chrome.webview"), std::string_view::npos);

  // The root, the "/widget" route and the file name with a query must all give index.html byte for
  // byte.
  for (std::string_view uri : {"https://app.tidewell.island/", "https://app.tidewell.island/widget",
                               "https://app.tidewell.island/index.html?v=2"}) {
    BundleAnswer answer = answer_page_request(uri, "");
    EXPECT_EQ(answer.status, 200) << uri;
    EXPECT_EQ(answer.content_type, "text/html; charset=utf-8") << uri;
    EXPECT_EQ(answer.body, index) << uri;
  }
  // A missing file, a step up with "..", a doubled slash and a foreign host all end in the same
  // default answer.
  for (std::string_view uri :
       {"https://app.tidewell.island/missing.js", "https://app.tidewell.island/../index.html",
        "https://app.tidewell.island//index.html", "https://other.example/index.html"}) {
    BundleAnswer answer = answer_page_request(uri, "");
    EXPECT_EQ(answer.status, 404) << uri;
    EXPECT_EQ(answer.reason, "Not Found") << uri;
  }
}

// The development folder: its files with their types, nothing outside it, no folder or device.
TEST(PageBundle, TheDevelopmentFolderServesItsFilesAndNothingOutsideIt) {
  wchar_t base[MAX_PATH];
  GetTempPathW(MAX_PATH, base);
  // GetTempPathW gives a path that ends in a backslash, so the name is appended directly.
  std::string root = utf8_from_wide(base) + "twl-pages";
  // ASSERT_NE returns from this lambda only: a file that cannot be opened is recorded as a failure
  // and the test goes on.
  auto write = [](const std::string& path, const char* text) {
    FILE* file = _wfopen(wide_from_utf8(path).c_str(), L"wb");
    ASSERT_NE(file, nullptr) << path;
    std::fputs(text, file);
    std::fclose(file);
  };
  // The results are ignored, so folders left by an earlier run are used again; "wb" then empties
  // the old files.
  CreateDirectoryW(wide_from_utf8(root).c_str(), nullptr);
  CreateDirectoryW(wide_from_utf8(root + "\\ui").c_str(), nullptr);
  CreateDirectoryW(wide_from_utf8(root + "\\ui\\assets").c_str(), nullptr);
  // This file does exist, so the 404 rows that aim at it show a refusal and not a mere absence.
  write(root + "\\secret.txt", "outside");
  write(root + "\\ui\\index.html", "<p>dev</p>");
  write(root + "\\ui\\assets\\app.css", "p{}");
  // Covers the empty body: its row expects 200 and no bytes, not 404.
  write(root + "\\ui\\empty.js", "");
  std::string ui = root + "\\ui";

  // The 404 rows leave type and body empty because the loop compares those two only when 200 is
  // expected.
  struct Case {
    std::string_view path;
    int status;
    std::string_view type;
    std::string_view body;
  } cases[] = {
      {"/", 200, "text/html; charset=utf-8", "<p>dev</p>"},
      {"/widget", 200, "text/html; charset=utf-8", "<p>dev</p>"},
      {"/assets/app.css?x=1", 200, "text/css; charset=utf-8", "p{}"},
      {"/empty.js", 200, "text/javascript; charset=utf-8", ""},
      {"/assets", 404, "", ""},
      {"/../secret.txt", 404, "", ""},
      {"/assets/..\\..\\secret.txt", 404, "", ""},
      {"/C:/Windows/win.ini", 404, "", ""},
      {"/index.html:stream", 404, "", ""},
      {"/CON", 404, "", ""},
      {"/missing.js", 404, "", ""},
  };
  for (const Case& c : cases) {
    BundleAnswer answer = answer_page_request(std::string(app_origin) + std::string(c.path), ui);
    EXPECT_EQ(answer.status, c.status) << c.path;
    if (c.status == 200) {
      EXPECT_EQ(answer.content_type, c.type) << c.path;
      EXPECT_EQ(answer.body, c.body) << c.path;
    }
  }
}

}  // namespace
}  // namespace twl::wv2

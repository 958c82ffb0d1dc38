/*
 * Tables of request paths and file names with their expected answers, covering the window pages,
 * nested files, refused paths and the fallback content type.
 */
#include "core/page_routes.h"

#include <gtest/gtest.h>

namespace twl {
namespace {

TEST(PageRoutes, BundleFileForPath) {
  struct Case {
    std::string_view path;
    std::optional<std::string> file;
  };
  // The NUL case gives its length, 4, because a view built from the bare literal would end at "/a"
  // and be accepted. "x" is refused for lacking the leading slash.
  const Case cases[] = {
      {"/", "index.html"},
      {"/widget", "index.html"},
      {"/widget/", "index.html"},
      {"/index.html", "index.html"},
      {"/assets/index-1a2b.js", "assets/index-1a2b.js"},
      {"/assets/", std::nullopt},
      {"//etc/passwd", std::nullopt},
      {"/../etc/passwd", std::nullopt},
      {"/assets/../../x", std::nullopt},
      {"/./x", std::nullopt},
      {"/a\\b", std::nullopt},
      {std::string_view("/a\0b", 4), std::nullopt},
      {"x", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(bundle_file_for(c.path), c.file) << c.path;
}

TEST(PageRoutes, ContentTypes) {
  EXPECT_EQ(content_type_for("index.html"), "text/html; charset=utf-8");
  EXPECT_EQ(content_type_for("assets/a.js"), "text/javascript; charset=utf-8");
  EXPECT_EQ(content_type_for("assets/a.css"), "text/css; charset=utf-8");
  EXPECT_EQ(content_type_for("logo.svg"), "image/svg+xml");
  EXPECT_EQ(content_type_for("blob"), "application/octet-stream");
  // The whole name is the extension here, so it counts as unknown.
  EXPECT_EQ(content_type_for(".js"), "application/octet-stream");
}

}  // namespace
}  // namespace twl

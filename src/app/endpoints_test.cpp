/*
 * Runs read_endpoints on a map in place of the process environment and captures its warnings as
 * text.
 */
#include "app/endpoints.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

namespace twl {
namespace {

Endpoints read_with(const std::map<std::string, std::string>& env, std::string& warnings) {
  std::ostringstream out;
  auto e = read_endpoints(
      [&env](const char* name) -> const char* {
        auto it = env.find(name);
        // An absent name must answer null, because an empty string counts as a malformed override.
        // The pointer stays good through the call, since env outlives it.
        return it == env.end() ? nullptr : it->second.c_str();
      },
      out);
  warnings = out.str();
  return e;
}

TEST(Endpoints, OverridesAndInvalidOverridesAreSaidOnce) {
  std::string warnings;
  auto e = read_with({{"TWL_PROBE_ENDPOINT", ""},
                      {"TWL_ITUNES_URL", "http://127.0.0.1:8001"},
                      {"TWL_DEEZER_URL", "nonsense"}},
                     warnings);
  EXPECT_FALSE(e.probe.valid);
  EXPECT_EQ(e.probe.value, "");
  EXPECT_EQ(e.itunes.value, "http://127.0.0.1:8001");
  EXPECT_FALSE(e.deezer.valid);
  // TWL_NETEASE_URL is not in the map, so it falls back to its built-in address and is valid
  // beside two bad overrides.
  EXPECT_TRUE(e.netease.valid);
  EXPECT_NE(warnings.find("TWL_PROBE_ENDPOINT"), std::string::npos);
  EXPECT_NE(warnings.find("TWL_DEEZER_URL"), std::string::npos);
  EXPECT_EQ(warnings.find("TWL_ITUNES_URL"), std::string::npos);
}

TEST(Endpoints, BuiltInDefaultsAreWellFormed) {
  std::string warnings;
  auto e = read_with({}, warnings);
  EXPECT_EQ(warnings, "");
  // This list is kept by hand: an endpoint added to the struct is checked only once it is named
  // here.
  for (const auto* s : {&e.probe, &e.itunes, &e.netease, &e.netease_referer,
                        &e.netease_default_cover, &e.deezer, &e.release}) {
    EXPECT_TRUE(s->valid);
    EXPECT_FALSE(s->value.empty());
  }
}

}  // namespace
}  // namespace twl

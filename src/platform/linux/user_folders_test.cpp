/*
 * Checks the folder rule twice: against a table of made-up environments and database homes, and
 * against the process's real environment and password database. The table passes its own sources
 * to the four functions; the second test uses their default argument and so has to change
 * environment variables, which it puts back at the end.
 */
#include "platform/linux/user_folders.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <map>

namespace twl {
namespace {

TEST(UserFolders, EveryFolderFollowsOneRuleForItsHome) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> environment;
    // Differs from HOME in the table, so a result shows which source it came from; nullopt is a
    // user without a home in the database.
    std::optional<std::string> database_home;
    const char *home, *config, *data, *cache;
  };
  const Case cases[] = {
      {"HOME",
       {{"HOME", "/home/ann"}},
       "/srv/ann",
       "/home/ann",
       "/home/ann/.config",
       "/home/ann/.local/share",
       "/home/ann/.cache"},
      {"HOME unset",
       {},
       "/srv/ann",
       "/srv/ann",
       "/srv/ann/.config",
       "/srv/ann/.local/share",
       "/srv/ann/.cache"},
      {"HOME empty",
       {{"HOME", ""}},
       "/srv/ann",
       "/srv/ann",
       "/srv/ann/.config",
       "/srv/ann/.local/share",
       "/srv/ann/.cache"},
      {"HOME relative",
       {{"HOME", "ann"}},
       "/srv/ann",
       "/srv/ann",
       "/srv/ann/.config",
       "/srv/ann/.local/share",
       "/srv/ann/.cache"},
      {"XDG folders",
       {{"HOME", "/home/ann"},
        {"XDG_CONFIG_HOME", "/c"},
        {"XDG_DATA_HOME", "/d"},
        {"XDG_CACHE_HOME", "/k"}},
       "/srv/ann",
       "/home/ann",
       "/c",
       "/d",
       "/k"},
      {"relative XDG folders",
       {{"XDG_CONFIG_HOME", "c"}, {"XDG_DATA_HOME", "d"}, {"XDG_CACHE_HOME", ""}},
       "/srv/ann",
       "/srv/ann",
       "/srv/ann/.config",
       "/srv/ann/.local/share",
       "/srv/ann/.cache"},
      {"no home anywhere", {{"HOME", "ann"}}, std::nullopt, "", "", "", ""},
      {"a relative database home", {}, "ann", "", "", "", ""},
  };
  for (const Case& c : cases) {
    // A missing name gives nullptr as getenv does, which keeps "HOME unset" apart from "HOME
    // empty". The returned pointer stays valid because the case's map outlives the sources.
    UserFolderSources sources{[&](const char* name) -> const char* {
                                auto found = c.environment.find(name);
                                return found == c.environment.end() ? nullptr
                                                                    : found->second.c_str();
                              },
                              [&] { return c.database_home; }};
    EXPECT_EQ(user_home_dir(sources), c.home) << c.name;
    EXPECT_EQ(user_config_dir(sources), c.config) << c.name;
    EXPECT_EQ(user_data_dir(sources), c.data) << c.name;
    EXPECT_EQ(user_cache_dir(sources), c.cache) << c.name;
  }
}

// The process's own environment: with HOME unset or relative, the language file and the
// start-at-logon entry go below this user's home, never to /.config or below the working folder.
TEST(UserFolders, AnUnsetOrRelativeHomeIsThePasswordDatabasesHome) {
  passwd* entry = ::getpwuid(::getuid());
  ASSERT_TRUE(entry && entry->pw_dir && entry->pw_dir[0] == '/');
  // Copied because later password lookups may overwrite the entry that getpwuid returned.
  const std::string database_home = entry->pw_dir;
  // Puts both variables back when the test's scope ends. An empty optional records that the
  // variable was unset, so it is unset again rather than set to an empty string. The values are
  // copied, as changing the environment can invalidate what getenv returned.
  struct Saved {
    std::optional<std::string> home, config;
    Saved() {
      if (const char* v = std::getenv("HOME")) home = v;
      if (const char* v = std::getenv("XDG_CONFIG_HOME")) config = v;
    }
    ~Saved() {
      home ? ::setenv("HOME", home->c_str(), 1) : ::unsetenv("HOME");
      config ? ::setenv("XDG_CONFIG_HOME", config->c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
    }
  } saved;
  ::unsetenv("XDG_CONFIG_HOME");
  ::unsetenv("HOME");
  EXPECT_EQ(user_config_dir(), database_home + "/.config");
  ::setenv("HOME", "relative/home", 1);
  // The default sources call getenv at each lookup, so the changed HOME is seen here; being
  // relative, it is passed over for the database's home.
  EXPECT_EQ(user_config_dir(), database_home + "/.config");
}

}  // namespace
}  // namespace twl

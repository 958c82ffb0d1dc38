/*
 * Takes one entry through absent, enabled, enabled again and disabled, inside a fresh temporary
 * folder that is removed at the end.
 */
#include "platform/linux/autostart.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace twl {
namespace {

TEST(Autostart, EnableWritesEntryAndDisableRemovesIt) {
  std::string pattern = (std::filesystem::temp_directory_path() / "twl-as-XXXXXX").string();
  // mkdtemp writes the final name over the X's, so it needs a writable string.
  std::filesystem::path config = ::mkdtemp(pattern.data());
  AutostartEntry entry(config.string(), "app.test", "/opt/my apps/tidewell");
  EXPECT_FALSE(entry.is_enabled());
  EXPECT_TRUE(entry.disable().ok());  // nothing to remove is no failure

  EXPECT_TRUE(entry.enable().ok());
  EXPECT_TRUE(entry.is_enabled());
  EXPECT_EQ(entry.path(), (config / "autostart/app.test.desktop").string());
  std::stringstream text;
  text << std::ifstream(entry.path()).rdbuf();
  // The path holds a space to exercise the quoting, and the newlines on both sides pin the whole
  // line.
  EXPECT_NE(text.str().find("\nExec=\"/opt/my apps/tidewell\" --autostart\n"), std::string::npos);
  EXPECT_TRUE(entry.enable().ok());  // again: still one entry
  // A count of one also shows that no temporary file was left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(config / "autostart"), {}), 1);

  EXPECT_TRUE(entry.disable().ok());
  EXPECT_FALSE(entry.is_enabled());
  std::filesystem::remove_all(config);
}

}  // namespace
}  // namespace twl

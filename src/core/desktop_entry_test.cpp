/*
 * Pins the exact text of an Exec argument after both quoting passes, and the lines of the
 * autostart entry built from it.
 */
#include "core/desktop_entry.h"

#include <gtest/gtest.h>

namespace twl {
namespace {

TEST(DesktopEntry, ExecArgumentQuoting) {
  struct Case {
    const char* arg;
    const char* expected;
  };
  // The quote case shows both passes: the double quote first gets one backslash before it, then
  // that backslash is doubled, so two stand in the file. A lone backslash ends up as four.
  const Case cases[] = {
      {"/usr/bin/tidewell", "/usr/bin/tidewell"},
      {"/opt/My Apps/tidewell", "\"/opt/My Apps/tidewell\""},
      {"/opt/a\"b/t", "\"/opt/a\\\\\"b/t\""},
      {"/opt/$HOME/t", "\"/opt/\\\\$HOME/t\""},
      {"/opt/back\\slash", "\"/opt/back\\\\\\\\slash\""},
      {"/opt/100%/t", "/opt/100%%/t"},
      {"/opt/it's/t", "\"/opt/it's/t\""},
  };
  for (const auto& c : cases) EXPECT_EQ(desktop_exec_arg(c.arg), c.expected) << c.arg;
}

TEST(DesktopEntry, AutostartEntryRunsExecutableWithOneArgument) {
  std::string entry = autostart_desktop_entry("/home/u/my apps/tidewell", "Tidewell Pro");
  EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
  EXPECT_NE(entry.find("\nType=Application\n"), std::string::npos);
  EXPECT_NE(entry.find("\nName=Tidewell Pro\n"), std::string::npos);
  EXPECT_NE(entry.find("\nExec=\"/home/u/my apps/tidewell\" --autostart\n"), std::string::npos);
}

}  // namespace
}  // namespace twl

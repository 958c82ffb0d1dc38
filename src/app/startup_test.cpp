/*
 * Runs the setup step against a fake desktop shell with scripted thread starts; no real thread is
 * made. Startup keeps starts and error reports in one list and counts the quits, while the fake
 * shell lists its own calls, so a test can compare both order and outcome.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include "support/fake_desktop_shell.h"

namespace twl {
namespace {

using test_support::FakeDesktopShell;

struct Startup {
  FakeDesktopShell shell;
  std::vector<std::string> order;  // threads started and errors reported, in order
  int quits = 0;

  // Capture and watcher are required, monitor is optional; the flags choose whether monitor or
  // capture fails. The hooks hold this, so the Startup must outlive them.
  StartupHooks hooks(bool optional_fails = false, bool required_fails = false) {
    StartupHooks h;
    auto thread = [this](std::string name, bool fails) {
      return [this, name, fails]() -> Result<void> {
        order.push_back(name);
        if (fails) return Error{name + " failed"};
        return {};
      };
    };
    h.threads = {{thread("capture", required_fails), true},
                 {thread("monitor", optional_fails), false},
                 {thread("watcher", false), true}};
    h.report = [this](const std::string& error) { order.push_back("reported: " + error); };
    h.quit = [this] { ++quits; };
    return h;
  }

  Startup() {
    for (const auto& row : window_table()) (void)shell.create_window(row);
    shell.calls.clear();
  }
};

TEST(Startup, ThreadsThenThePanelThenTheTray) {
  Startup s;
  const std::vector<std::string> args;
  EXPECT_TRUE(run_setup_step(s.shell, args, s.hooks()).ok());
  EXPECT_EQ(s.order, (std::vector<std::string>{"capture", "monitor", "watcher"}));
  EXPECT_EQ(s.shell.calls, (std::vector<std::string>{"present main", "tray"}));
}

TEST(Startup, AtLogonThePanelStaysHiddenUntilTheTrayIsClicked) {
  Startup s;
  const std::vector<std::string> args{"--autostart"};
  ASSERT_TRUE(run_setup_step(s.shell, args, s.hooks()).ok());
  EXPECT_FALSE(s.shell.is_visible("main"));
  ASSERT_TRUE(s.shell.tray && s.shell.tray->left_click);
  s.shell.tray->left_click();
  EXPECT_TRUE(s.shell.is_visible("main"));
  // An id other than the quit item's is ignored: the count stays 0 until tray_quit_id raises it to
  // 1.
  s.shell.tray->menu_item("other");
  EXPECT_EQ(s.quits, 0);
  s.shell.tray->menu_item(tray_quit_id);
  EXPECT_EQ(s.quits, 1);
}

TEST(Startup, OnlyARequiredThreadOrTheTrayStopsIt) {
  Startup optional;
  EXPECT_TRUE(run_setup_step(optional.shell, {}, optional.hooks(true)).ok());
  // The optional failure is reported on the spot, before watcher starts, and does not end the
  // loop.
  EXPECT_EQ(optional.order, (std::vector<std::string>{"capture", "monitor",
                                                      "reported: monitor failed", "watcher"}));

  Startup required;
  EXPECT_EQ(describe(run_setup_step(required.shell, {}, required.hooks(false, true))),
            "capture failed");
  // Capture comes first and fails, so monitor and watcher are not started; its error is returned,
  // not reported.
  EXPECT_EQ(required.order, std::vector<std::string>{"capture"});
  EXPECT_TRUE(required.shell.calls.empty());  // no panel, no tray

  Startup no_tray;
  no_tray.shell.tray_fails = true;
  EXPECT_EQ(describe(run_setup_step(no_tray.shell, {}, no_tray.hooks())), "no tray");
}

}  // namespace
}  // namespace twl

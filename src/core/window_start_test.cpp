/*
 * Checks the start list for both kinds of start: which windows it holds, in what order, and which
 * page waits.
 */
#include "core/window_start.h"

#include <gtest/gtest.h>

#include <set>

#include "core/window_labels.h"

namespace twl {
namespace {

TEST(WindowStart, EveryWindowOnceTheIslandFirst) {
  for (bool at_logon : {false, true}) {
    std::vector<WindowStart> plan = window_start_plan(at_logon);
    ASSERT_EQ(plan.size(), window_table().size());
    std::set<std::string_view> labels;
    for (const WindowStart& start : plan) labels.insert(start.row.label);
    // Together with the equal list sizes, as many distinct labels as table rows means that no
    // window appears twice.
    EXPECT_EQ(labels.size(), window_table().size());
    EXPECT_EQ(plan.front().row.label, window_labels::island);
    EXPECT_TRUE(plan.front().page.after_shown.empty()) << "the island's page never waits";
  }
}

TEST(WindowStart, OnlyAPanelHiddenAtLogonWaitsForTheIsland) {
  struct Case {
    bool at_logon;
    std::string_view after_shown;
  };
  for (const Case& c : {Case{false, ""}, Case{true, window_labels::island}}) {
    std::vector<WindowStart> plan = window_start_plan(c.at_logon);
    // The panel is last of the two rows, since the island comes first.
    const WindowStart& panel = plan.back();
    EXPECT_EQ(panel.row.label, window_labels::main_panel);
    EXPECT_EQ(panel.page.after_shown, c.after_shown) << c.at_logon;
    // Without a window to wait for, the delays have no effect and stay unchecked.
    if (!c.at_logon) continue;
    // The island's spring-in (600 ms) ends before the panel's page starts.
    EXPECT_GT(panel.page.delay, std::chrono::milliseconds(600));
    EXPECT_GT(panel.page.fallback, std::chrono::milliseconds(0));
  }
}

}  // namespace
}  // namespace twl

/*
 * Checks that `PageEventQueue` holds events until `loaded` is called, passes later ones through,
 * and holds them again after `loading`. It also covers `starts_held_page`, which picks out the
 * event a held page is waiting for.
 */
#include "core/page_event_queue.h"

#include <gtest/gtest.h>

#include "core/event_names.h"

namespace twl {
namespace {

TEST(PageEventQueue, KeepsEventsInOrderUntilThePageHasLoaded) {
  PageEventQueue queue;
  EXPECT_FALSE(queue.accept("open-settings-panel", "null"));
  EXPECT_FALSE(queue.accept("control-msg-mode", R"({"enabled":true})"));
  EXPECT_EQ(queue.loaded(), (std::vector<PageEvent>{{"open-settings-panel", "null"},
                                                    {"control-msg-mode", R"({"enabled":true})"}}));
  EXPECT_TRUE(queue.accept("island-resize", "[150,34]")) << "a loaded page takes them at once";
  EXPECT_TRUE(queue.loaded().empty()) << "nothing is handed over twice";
}

TEST(PageEventQueue, AReloadKeepsEventsAgain) {
  PageEventQueue queue;
  (void)queue.loaded();
  // Puts the queue back to holding; the `loaded` call before it stands for the first load.
  queue.loading();
  EXPECT_FALSE(queue.page_loaded());
  EXPECT_FALSE(queue.accept("system-event", R"("已接入电源")"));
  EXPECT_EQ(queue.loaded(), (std::vector<PageEvent>{{"system-event", R"("已接入电源")"}}));
}

TEST(PageEventQueue, APageThatNeverLoadsKeepsOnlyTheNewest) {
  PageEventQueue queue(2);
  // With room for two, "3" pushes out "1"; `accept` still answers false for each, as none is to be
  // delivered now.
  for (const char* payload : {"1", "2", "3"}) EXPECT_FALSE(queue.accept("e", payload));
  EXPECT_EQ(queue.loaded(), (std::vector<PageEvent>{{"e", "2"}, {"e", "3"}}));
}

TEST(StartsHeldPage, OnlyItsOwnEvent) {
  struct Case {
    const char* name;
    PageStart start;
    std::string_view event;
    bool starts;
  };
  const PageStart panel = window_start_plan(true).back().page;
  // An empty starting event matches nothing, not even an empty name, though plain equality would
  // call the two the same.
  const std::vector<Case> cases = {
      {"the panel at logon, 打开设置", panel, event_names::open_settings_panel, true},
      {"the panel at logon, another event", panel, "control-msg-mode", false},
      {"a start with no such event", PageStart{}, event_names::open_settings_panel, false},
      {"an empty event name", PageStart{}, "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(starts_held_page(c.start, c.event), c.starts) << c.name;
}

}  // namespace
}  // namespace twl

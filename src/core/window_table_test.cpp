/*
 * Checks that each label finds its own table row and that the two windows keep the traits their
 * behaviour rests on.
 */
#include "core/window_table.h"

#include <gtest/gtest.h>

#include "core/page_routes.h"
#include "core/window_labels.h"

namespace twl {
namespace {

TEST(WindowTable, OneRowPerLabelEachOnAPageOfTheBundle) {
  // Equal counts, with every label found below, leave no row without a label in the list.
  ASSERT_EQ(window_table().size(), window_labels::all.size());
  for (auto label : window_labels::all) {
    const WindowRow* row = window_row(label);
    ASSERT_NE(row, nullptr) << label;
    EXPECT_EQ(row->label, label);
    // Both routes, `/` and `/widget`, must lead to the same bundle file.
    EXPECT_EQ(bundle_file_for(row->path), "index.html") << row->path;
  }
  EXPECT_EQ(window_row("settings"), nullptr);
}

TEST(WindowTable, TheIslandFloatsAndThePanelOnlyHides) {
  const WindowRow& island = *window_row(window_labels::island);
  EXPECT_TRUE(island.above && island.skip_taskbar && island.transparent && !island.decorated);
  // Without resizability the island's animation could not resize it natively.
  EXPECT_TRUE(island.resizable);
  EXPECT_EQ(island.on_close, OnClose::Ignore);
  const WindowRow& panel = *window_row(window_labels::main_panel);
  EXPECT_EQ(panel.on_close, OnClose::Hide);
  EXPECT_TRUE(panel.centred && panel.decorated);
  EXPECT_FALSE(panel.above || panel.skip_taskbar || panel.transparent);
}

}  // namespace
}  // namespace twl

#include "core/host_texts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/shell_texts.h"
#include "core/window_labels.h"

namespace twl {
namespace {

std::set<std::string> field_names(std::string_view text) {
  std::set<std::string> names;
  for (std::size_t open = text.find('{'); open != std::string_view::npos;
       open = text.find('{', open + 1)) {
    std::size_t close = text.find('}', open);
    if (close == std::string_view::npos) break;
    names.emplace(text.substr(open + 1, close - open - 1));
  }
  return names;
}

// Both languages of a text take the same fields: a value put in one cannot go missing in the
// other. (That every key has a text in both is checked where the table is written.)
TEST(HostTexts, BothLanguagesOfATextTakeTheSameFields) {
  for (std::size_t i = 0; i < static_cast<std::size_t>(HostText::count); ++i) {
    auto key = static_cast<HostText>(i);
    std::string_view chinese = host_text(key, Language::Chinese);
    std::string_view english = host_text(key, Language::English);
    EXPECT_EQ(field_names(chinese), field_names(english)) << i;
  }
}

TEST(HostTexts, FieldsAreFilledInOnePass) {
  struct Case {
    HostText key;
    Language language;
    std::initializer_list<TextField> fields;
    std::string expected;
  };
  const Case cases[] = {
      {HostText::volume_message, Language::Chinese, {{"percent", "40"}}, "当前系统音量 40%"},
      {HostText::volume_message, Language::English, {{"percent", "40"}}, "System volume 40%"},
      // A value that looks like a field stays as it is.
      {HostText::volume_message,
       Language::English,
       {{"percent", "{percent}"}},
       "System volume {percent}%"},
      // A field without a value stays named, so the gap shows.
      {HostText::volume_message, Language::English, {}, "System volume {percent}%"},
      {HostText::tray_quit, Language::Chinese, {{"percent", "1"}}, "强制退出"},
  };
  for (const Case& c : cases) EXPECT_EQ(fill_host_text(c.key, c.language, c.fields), c.expected);
}

TEST(ShellTexts, EveryWindowAndTheTrayInTheLanguage) {
  struct Case {
    Language language;
    std::string main_title, island_title, quit;
  };
  const Case cases[] = {
      {Language::Chinese, "TWL 控制台", "TWL Widget", "强制退出"},
      {Language::English, "TWL Control Panel", "TWL Widget", "Quit"},
  };
  for (const Case& c : cases) {
    ShellTexts texts = shell_texts(c.language);
    EXPECT_EQ(texts.titles.size(), window_labels::all.size());
    EXPECT_EQ(texts.title_of(window_labels::main_panel), c.main_title);
    EXPECT_EQ(texts.title_of(window_labels::island), c.island_title);
    EXPECT_EQ(texts.title_of("settings"), "");
    EXPECT_EQ(texts.tray.quit, c.quit);
    EXPECT_EQ(texts.tray.tooltip, "Tidewell Pro");
  }
}

}  // namespace
}  // namespace twl

/*
 * Calls the conversion from Notify arguments to a store item directly, so no bus or thread is
 * needed. One test covers ordinary and empty arguments, the other oversized and malformed ones.
 */
#include "platform/linux/dbus_notification_monitor.h"

#include <gtest/gtest.h>

#include "core/markup_text.h"

namespace twl {
namespace {

TEST(NotifyCallItem, SummaryAndPlainBodyAreTheTextElements) {
  auto item = notification_item_from_notify("Mail", "New <mail>", "From <b>Ann</b> &amp; Bob",
                                            "org.example.Mail");
  EXPECT_EQ(item.app_name, "Mail");
  EXPECT_EQ(item.aumid, "org.example.Mail");
  // The summary is plain text by the protocol: only the body is markup.
  EXPECT_EQ(item.texts, (std::vector<std::string>{"New <mail>", "From Ann & Bob"}));

  auto bare = notification_item_from_notify("", "Only a summary", "", std::nullopt);
  EXPECT_EQ(bare.app_name, std::nullopt);
  EXPECT_EQ(bare.aumid, std::nullopt);
  EXPECT_EQ(bare.texts, std::vector<std::string>{"Only a summary"});

  // A body of tags alone is empty once the markup is gone, so it is left out just as the empty
  // summary is.
  EXPECT_EQ(notification_item_from_notify("x", "", "<b></b>", "").texts.size(), 0u);
  EXPECT_EQ(notification_item_from_notify("x", "", "body only", "").texts,
            std::vector<std::string>{"body only"});
}

TEST(NotifyCallItem, HostileArgumentsGiveBoundedValidText) {
  std::string huge(1 << 20, 'x');
  // Each repeat leaves its closing tag unfinished and holds a three-byte character, which the cut
  // at the limit could split.
  std::string huge_markup;
  while (huge_markup.size() < (1u << 20)) huge_markup += "<b>你</b";
  // 0xff never occurs in UTF-8, and 0xc3 needs a continuation byte but meets a space, so each
  // becomes one replacement character.
  const std::string bad_utf8 = "ok \xff\xc3 end";
  for (const std::string& body : {huge, huge_markup, bad_utf8}) {
    auto item = notification_item_from_notify(bad_utf8, huge, body, bad_utf8);
    ASSERT_EQ(item.texts.size(), 2u);
    for (const auto& text : {item.texts[0], item.texts[1], *item.app_name, *item.aumid}) {
      EXPECT_LE(text.size(), notification_text_limit);
      // Valid text passes through unchanged, so equality shows that cutting left no broken
      // character.
      EXPECT_EQ(valid_utf8_text(text), text);
    }
  }
  EXPECT_EQ(*notification_item_from_notify(bad_utf8, "", "", "").app_name, "ok \uFFFD\uFFFD end");
}

}  // namespace
}  // namespace twl

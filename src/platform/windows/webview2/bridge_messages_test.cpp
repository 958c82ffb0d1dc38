/*
 * Pins the exact texts and the tolerance for odd input: a table of posted messages goes through
 * read_posted_request(), and answers and events are compared character by character. Id and text
 * are judged apart, so one can be missing while the other is kept.
 */
#include "platform/windows/webview2/bridge_messages.h"

#include <gtest/gtest.h>

namespace twl::wv2 {
namespace {

TEST(BridgeMessages, APostedRequestGivesItsIdAndEnvelopeWhenTheyAreUsable) {
  // The id 9007199254740993 is 2^53 + 1, which a double cannot hold, so its row fails if ids ever
  // pass through floating point.
  struct Case {
    std::string_view posted;
    std::optional<std::int64_t> id;
    std::optional<std::string> text;
  } cases[] = {
      {R"({"id":7,"message":"{\"kind\":\"invoke\"}"})", 7, R"({"kind":"invoke"})"},
      {R"({"message":"x","id":9007199254740993})", 9007199254740993, "x"},
      {R"({"id":-1,"message":"x"})", std::nullopt, "x"},
      {R"({"id":1.5,"message":"x"})", std::nullopt, "x"},
      {R"({"id":"1","message":"x"})", std::nullopt, "x"},
      {R"({"id":3,"message":{"kind":"invoke"}})", 3, std::nullopt},
      {R"({"id":3})", 3, std::nullopt},
      {R"([3,"x"])", std::nullopt, std::nullopt},
      {"not json", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    PostedRequest request = read_posted_request(c.posted);
    EXPECT_EQ(request.id, c.id) << c.posted;
    EXPECT_EQ(request.text, c.text) << c.posted;
  }
  std::string deep = std::string(10000, '[') + std::string(10000, ']');
  EXPECT_FALSE(read_posted_request(deep).text) << "deep nesting is refused, not recursed into";
}

TEST(BridgeMessages, AnswersAndEventsAreTheShapesTheBridgeScriptReads) {
  EXPECT_EQ(answer_message(4, Answer::success(Json{{"a", 1}})),
            R"({"id":4,"ok":true,"value":{"a":1}})");
  EXPECT_EQ(answer_message(5, Answer::success()), R"({"id":5,"ok":true,"value":null})");
  // This also pins the key order: sorted keys would put "error" before "id".
  EXPECT_EQ(answer_message(std::nullopt, Answer::failure("not allowed")),
            R"({"id":null,"ok":false,"error":"not allowed"})");
  EXPECT_EQ(event_message("track-changed", R"({"title":"\"x\""})"),
            R"({"event":"track-changed","payload":{"title":"\"x\""}})");
  // A quote in the event's name must come out escaped, or the text would not parse.
  EXPECT_EQ(event_message("a\"b", "null"), R"({"event":"a\"b","payload":null})");
}

}  // namespace
}  // namespace twl::wv2

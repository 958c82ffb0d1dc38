/*
 * Checks that a hand-over survives encoding and decoding unchanged, and that text of any other
 * shape or size is refused.
 */
#include "core/handover.h"

#include <gtest/gtest.h>

namespace twl {
namespace {

TEST(HandOver, RoundTripsArgumentsAndFolder) {
  // Covers an empty argument, blanks, both kinds of quotes and non-ASCII text.
  HandOver sent{{"--autostart", "with space", "", "引号\"'"}, "/home/u/目录 x"};
  EXPECT_EQ(decode_handover(encode_handover(sent)), sent);
  EXPECT_EQ(decode_handover(encode_handover(HandOver{})), HandOver{});
}

TEST(HandOver, RefusesWhatIsNoHandOver) {
  for (std::string_view text :
       {"", "{", "[]", "{\"args\":[1],\"cwd\":\"/\"}", "{\"args\":[],\"cwd\":null}",
        "{\"cwd\":\"/\"}", "{\"args\":\"--autostart\",\"cwd\":\"/\"}",
        "{\"args\":{\"a\":\"--autostart\"},\"cwd\":\"/\"}", "{\"args\":[\"a\",null],\"cwd\":\"/\"}",
        "{\"args\":null,\"cwd\":\"/\"}", "{\"args\":[],\"cwd\":[\"/\"]}", "[[],\"/\"]"})
    EXPECT_FALSE(decode_handover(text)) << text;
  // The shape is right, so only the size can refuse it: the argument alone fills
  // max_handover_bytes and the JSON around it goes over.
  std::string huge = "{\"args\":[\"" + std::string(max_handover_bytes, 'a') + "\"],\"cwd\":\"/\"}";
  EXPECT_FALSE(decode_handover(huge));
}

}  // namespace
}  // namespace twl

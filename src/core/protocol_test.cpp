/*
 * Checks how a page's arguments become typed values and how answers become JSON text. Conversion
 * cases parse a JSON text, pass it to convert_args with a small table of specs, and read the
 * Result as typed values or as a failure message. Encoding cases build a value and compare the
 * exact text that encode_json gives. The tests share no state, so their order does not matter.
 */
#include "core/protocol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace twl {
namespace {

// One row of the conversion table: `json` is spliced in as the value of a key, so it must be a
// complete JSON value by itself, quotes included for a text.
struct ConversionCase {
  ArgType type;
  const char* json;
  bool accepted;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ConversionCase. A failing row is then named by its JSON rather than by the bytes of the struct.
void PrintTo(const ConversionCase& c, std::ostream* os) {
  *os << c.json;
}

class ArgConversionTest : public testing::TestWithParam<ConversionCase> {};

TEST_P(ArgConversionTest, AcceptsOnlyItsOwnJsonForm) {
  const auto& c = GetParam();
  ArgSpec specs[] = {{"v", c.type}};
  // The fragment 10.5 becomes {"v":10.5}. The std::string is needed because two C strings cannot
  // be joined with +.
  auto result = convert_args("cmd", specs, Json::parse(std::string("{\"v\":") + c.json + "}"));
  EXPECT_EQ(result.ok(), c.accepted) << c.json << ": " << describe(result);
}

// Int32 is tested at both limits and one past them: 2147483647 passes, 2147483648 does not. The
// written form counts too: 5.0 and 1e3 are whole numbers but are refused for Int32, while Float64
// takes the integer form 245. The 20-digit row is 2^64, which does not fit even an unsigned 64-bit
// integer. Null is refused because the specs leave `required` at its default of true.
INSTANTIATE_TEST_SUITE_P(Table, ArgConversionTest,
                         testing::Values(ConversionCase{ArgType::Int32, "5", true},
                                         ConversionCase{ArgType::Int32, "-2147483648", true},
                                         ConversionCase{ArgType::Int32, "2147483647", true},
                                         ConversionCase{ArgType::Int32, "2147483648", false},
                                         ConversionCase{ArgType::Int32, "-2147483649", false},
                                         ConversionCase{ArgType::Int32, "3000000000", false},
                                         ConversionCase{ArgType::Int32, "10.5", false},
                                         ConversionCase{ArgType::Int32, "1e3", false},
                                         ConversionCase{ArgType::Int32, "5.0", false},
                                         ConversionCase{ArgType::Int32, "\"5\"", false},
                                         ConversionCase{ArgType::Int32, "true", false},
                                         ConversionCase{ArgType::Int32, "null", false},
                                         ConversionCase{ArgType::Int32, "18446744073709551616",
                                                        false},
                                         ConversionCase{ArgType::Float64, "245", true},
                                         ConversionCase{ArgType::Float64, "245.0", true},
                                         ConversionCase{ArgType::Float64, "-1e3", true},
                                         ConversionCase{ArgType::Float64, "\"245\"", false},
                                         ConversionCase{ArgType::Float64, "null", false},
                                         ConversionCase{ArgType::Boolean, "true", true},
                                         ConversionCase{ArgType::Boolean, "false", true},
                                         ConversionCase{ArgType::Boolean, "1", false},
                                         ConversionCase{ArgType::Boolean, "\"true\"", false},
                                         ConversionCase{ArgType::Text, "\"\"", true},
                                         ConversionCase{ArgType::Text, "\"play_pause\"", true},
                                         ConversionCase{ArgType::Text, "null", false},
                                         ConversionCase{ArgType::Text, "[\"a\"]", false}));

// The object lists its keys in another order than the specs, so an index that followed the JSON
// would read the wrong type. The undeclared `extra` must neither fail the call nor shift an index.
TEST(ArgConversion, ValuesArriveInDeclarationOrder) {
  ArgSpec specs[] = {{"x", ArgType::Int32},
                     {"w", ArgType::Float64},
                     {"on", ArgType::Boolean},
                     {"name", ArgType::Text}};
  auto result =
      convert_args("cmd", specs, Json::parse(R"({"name":"n","on":true,"w":245,"x":-3,"extra":1})"));
  // Stops the test on failure, since reading a value out of a failed Result throws
  // std::bad_variant_access.
  ASSERT_TRUE(result.ok()) << describe(result);
  EXPECT_EQ(result->int32(0), -3);
  EXPECT_EQ(result->float64(1), 245.0);
  EXPECT_TRUE(result->boolean(2));
  EXPECT_EQ(result->text(3), "n");
}

TEST(ArgConversion, FirstFailureInTableOrderNamesKeyAndCommand) {
  ArgSpec specs[] = {{"x", ArgType::Int32}, {"y", ArgType::Int32}};
  // Both are bad; `x` is declared first, so it is the one reported.
  auto wrong = convert_args("set_window_bounds", specs, Json::parse(R"({"y":"a","x":10.5})"));
  // An ASSERT, because error() may be read only from a failed Result.
  ASSERT_FALSE(wrong.ok());
  const std::string& wrong_text = wrong.error().message;
  EXPECT_NE(wrong_text.find("`x`"), std::string::npos) << wrong_text;
  EXPECT_NE(wrong_text.find("set_window_bounds"), std::string::npos);
  // The message also carries the value that was found, not just the expected type.
  EXPECT_NE(wrong_text.find("10.5"), std::string::npos);

  // Here `x` converts, so the absent `y` is the first failure; both keys are required by default.
  auto missing = convert_args("set_window_bounds", specs, Json::parse(R"({"x":1})"));
  ASSERT_FALSE(missing.ok());
  const std::string& missing_text = missing.error().message;
  EXPECT_NE(missing_text.find("`y`"), std::string::npos) << missing_text;
  EXPECT_NE(missing_text.find("set_window_bounds"), std::string::npos);
}

// The shape is checked apart from the keys: a JSON value that is neither an object nor null fails,
// and the message still names the command.
TEST(ArgConversion, NonObjectArgumentsAreRejectedClearly) {
  ArgSpec specs[] = {{"x", ArgType::Int32}};
  for (const char* text : {"[1]", "5", "\"x\"", "true"}) {
    auto result = convert_args("cmd", specs, Json::parse(text));
    ASSERT_FALSE(result.ok()) << text;
    EXPECT_NE(result.error().message.find("cmd"), std::string::npos);
  }
  // Nothing declared: still an object or null, nothing else.
  EXPECT_FALSE(convert_args("cmd", {}, Json::parse("[]")).ok());
  // An object with an undeclared key passes even when the command declares no keys at all.
  EXPECT_TRUE(convert_args("cmd", {}, Json::parse("{\"x\":1}")).ok());
  // Null stands for no arguments, which is enough when nothing is required.
  EXPECT_TRUE(convert_args("cmd", {}, Json(nullptr)).ok());
}

TEST(AnswerEncoding, FloatsUseShortestFormOfTheirOwnWidth) {
  EXPECT_EQ(encode_json(json_f32(0.35f)), "0.35");
  EXPECT_EQ(encode_json(json_f32(12.5f)), "12.5");
  EXPECT_EQ(encode_json(json_f32(0.1f)), "0.1");
  EXPECT_EQ(encode_json(json_f64(0.1)), "0.1");
  EXPECT_EQ(encode_json(json_f64(1.0 / 3)), "0.3333333333333333");
  EXPECT_EQ(encode_json(json_f32(1.0f / 3)), "0.33333334");
  // JSON has no number for NaN or an infinity, so null takes their place.
  EXPECT_EQ(encode_json(json_f32(std::numeric_limits<float>::quiet_NaN())), "null");
  EXPECT_EQ(encode_json(json_f32(std::numeric_limits<float>::infinity())), "null");
  EXPECT_EQ(encode_json(json_f64(-std::numeric_limits<double>::infinity())), "null");
}

TEST(AnswerEncoding, IntegersTextAndNothing) {
  // The first item is 2^64 - 1. A detour through double would round it to 2^64, so this holds the
  // encoder to exact unsigned 64-bit integers.
  EXPECT_EQ(encode_json(Json::array({std::uint64_t{18446744073709551615u}, std::uint64_t{0}})),
            "[18446744073709551615,0]");
  EXPECT_EQ(encode_json(Json(nullptr)), "null");
  EXPECT_EQ(encode_json(Answer::failure("Timeout").value), "\"Timeout\"");
  // The byte FF cannot occur in UTF-8; the expected bytes EF BF BD encode U+FFFD, the replacement
  // character.
  EXPECT_EQ(encode_json(Json("\xff")), "\"\xef\xbf\xbd\"");  // bad UTF-8 never throws
}

TEST(AnswerOfAnOutcome, SuccessIsNullAndAFailureIsItsReason) {
  Answer done = Answer::of(Result<void>());
  EXPECT_TRUE(done.ok);
  EXPECT_TRUE(done.value.is_null());
  // The Error converts implicitly to a failed Result<void> before `of` sees it.
  Answer failed = Answer::of(Error{"read-only folder"});
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.value, "read-only folder");
  // No words is still a failure, never a silent success.
  EXPECT_FALSE(Answer::of(Error{}).ok);
}

TEST(ParseArgs, FailsWithAShortReasonInsteadOfThrowing) {
  EXPECT_EQ(parse_args(R"({"a":[1,2]})").value(), Json::parse(R"({"a":[1,2]})"));
  // Text that ends too early gets its own reason, apart from text that is wrong at some byte.
  EXPECT_EQ(describe(parse_args("{\"a\":")), "incomplete JSON");
  // Bytes are counted from 1: [1] takes bytes 1 to 3, so the stray x is byte 4.
  EXPECT_EQ(describe(parse_args("[1]x")), "invalid JSON at byte 4");
  // Three levels of arrays against a limit of 2.
  EXPECT_EQ(describe(parse_args("[[[1]]]", 2)), "JSON nests too deeply");
}

}  // namespace
}  // namespace twl

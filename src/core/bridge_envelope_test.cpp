/*
 * Runs a table of message texts through parse_envelope() and compares one line of text per result.
 * describe() flattens the three possible outcomes into a string, so accepted and rejected messages
 * share the same table and the same check.
 */
#include "core/bridge_envelope.h"

#include <gtest/gtest.h>

namespace twl {
namespace {

struct EnvelopeCase {
  // Owned strings, because the deepest nesting case is built at run time.
  std::string text;
  // "invoke NAME ARGS", "emit EVENT PAYLOAD" or the rejection text.
  std::string expected;
};

// The test framework calls this to print a parameter; the cut at 80 characters keeps the
// 200,000-character case out of the output.
void PrintTo(const EnvelopeCase& c, std::ostream* os) {
  *os << c.text.substr(0, 80);
}

// Absent arguments show up as the word null, which lets a row tell them from an empty object or
// array.
std::string describe(const Envelope& envelope) {
  if (auto* invoke = std::get_if<InvokeEnvelope>(&envelope))
    return "invoke " + invoke->name + " " + invoke->args.dump();
  if (auto* emit = std::get_if<EmitEnvelope>(&envelope))
    return "emit " + emit->event + " " + emit->payload.dump();
  // Only the rejection is left here, so std::get cannot throw for an envelope that holds a value.
  return std::get<EnvelopeRejection>(envelope).text;
}

class EnvelopeTable : public testing::TestWithParam<EnvelopeCase> {};

TEST_P(EnvelopeTable, ParsesOrRejects) {
  EXPECT_EQ(describe(parse_envelope(GetParam().text)), GetParam().expected);
}

// Expected wherever `kind` is missing, is not a string or differs in case, as \"Invoke\" does.
const std::string kind = "malformed message: `kind` must be \"invoke\" or \"emit\"";

// Byte positions count from 1: in `[object Object]` the bracket is byte 1 and the offending `o`
// byte 2, and the `x` after the 15 bytes of a complete object is byte 16. Text that merely stops
// too early is called incomplete instead, with no position. The last row is well-formed JSON,
// refused for its depth of 100,000 alone.
INSTANTIATE_TEST_SUITE_P(
    Table, EnvelopeTable,
    testing::Values(
        // What the bridge script sends.
        EnvelopeCase{R"({"kind":"invoke","name":"app_version","args":{}})",
                     "invoke app_version {}"},
        EnvelopeCase{R"({"kind":"invoke","name":"x","args":{"a":[1,2]},"extra":true})",
                     "invoke x {\"a\":[1,2]}"},
        EnvelopeCase{R"({"kind":"emit","event":"e","payload":{"n":1}})", "emit e {\"n\":1}"},
        // Absent args and payload are null; the command checks what it was given.
        EnvelopeCase{R"({"kind":"invoke","name":"x"})", "invoke x null"},
        EnvelopeCase{R"({"kind":"invoke","name":"x","args":[]})", "invoke x []"},
        EnvelopeCase{R"({"kind":"emit","event":"e"})", "emit e null"},
        // Wrong member types.
        EnvelopeCase{R"({"kind":1})", kind}, EnvelopeCase{R"({"kind":null,"name":"x"})", kind},
        EnvelopeCase{R"({"kind":["invoke"],"name":"x"})", kind},
        EnvelopeCase{R"({"kind":{"a":1}})", kind},
        EnvelopeCase{R"({"kind":"Invoke","name":"x"})", kind},
        EnvelopeCase{R"({"name":"x","args":{}})", kind},
        EnvelopeCase{R"({"kind":"invoke","name":5})", "malformed message: `name` must be a string"},
        EnvelopeCase{R"({"kind":"invoke","name":null})",
                     "malformed message: `name` must be a string"},
        EnvelopeCase{R"({"kind":"invoke"})", "malformed message: `name` must be a string"},
        EnvelopeCase{R"({"kind":"emit","event":{}})",
                     "malformed message: `event` must be a string"},
        EnvelopeCase{R"({"kind":"emit","payload":1})",
                     "malformed message: `event` must be a string"},
        // Not an object.
        EnvelopeCase{"[]", "malformed message: not an object"},
        EnvelopeCase{"\"invoke\"", "malformed message: not an object"},
        EnvelopeCase{"12", "malformed message: not an object"},
        EnvelopeCase{"null", "malformed message: not an object"},
        // Not JSON: our own words and the place, not the library's text.
        EnvelopeCase{"", "malformed message: incomplete JSON"},
        EnvelopeCase{"{\"kind\":", "malformed message: incomplete JSON"},
        EnvelopeCase{"[object Object]", "malformed message: invalid JSON at byte 2"},
        EnvelopeCase{"{\"kind\":\"emit\"}x", "malformed message: invalid JSON at byte 16"},
        EnvelopeCase{"{\"kind\":\"\xff\"}", "malformed message: invalid JSON at byte 10"},
        EnvelopeCase{std::string(100000, '[') + std::string(100000, ']'),
                     "malformed message: JSON nests too deeply"}));

}  // namespace
}  // namespace twl

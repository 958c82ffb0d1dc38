/*
 * Sends raw message texts through a router with one command, one facility and a recording event
 * callback. route() collects the answers, seen() turns the single answer into text, and ran_ and
 * delivered_ show which side effects took place. The tests thus check both what a page is told and
 * that a refused message did nothing.
 */
#include "core/bridge_router.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/shell_facilities.h"

namespace twl {
namespace {

// Counts the answers besides keeping the last, since a second reply would otherwise go unnoticed.
struct Routed {
  std::optional<Answer> answer;
  int answers = 0;
};

class BridgeRouterTest : public testing::Test {
 protected:
  BridgeRouterTest()
      : dispatcher_({{"add_one",
                      {{"n", ArgType::Int32}},
                      CommandKind::Plain,
                      [](const Args& args, const CallContext& context) {
                        // Returns the window label along with the sum, so the answer also proves
                        // that the caller's context arrived.
                        return Answer::success(
                            Json{{"n", args.int32(0) + 1}, {"from", context.window_label}});
                      }}},
                    runtime_),
        router_(dispatcher_, {set_size()},
                [this](const std::string& event, const std::string& payload) {
                  delivered_.emplace_back(event, payload);
                }) {}

  Routed route(std::optional<std::string_view> text, bool from_bundle = true) {
    Routed routed;
    // Captures a local by reference, which holds only because everything registered here answers
    // before route() returns: the command is a plain one and the facility replies inside its
    // runner.
    router_.route({"main", from_bundle, text}, [&routed](const Answer& answer) {
      routed.answer = answer;
      ++routed.answers;
    });
    return routed;
  }

  // "ok VALUE" or "err TEXT", as the pages see it.
  std::string seen(std::optional<std::string_view> text, bool from_bundle = true) {
    Routed routed = route(text, from_bundle);
    // Checked here, so every message sent through seen() is also tested for exactly one answer.
    EXPECT_EQ(routed.answers, 1) << (text ? *text : "(not text)");
    if (!routed.answer) return "none";
    const Answer& a = *routed.answer;
    return a.ok ? "ok " + encode_json(a.value) : "err " + a.value.get<std::string>();
  }

  // A window operation as the app declares one: its own arguments, then the window's label.
  Facility set_size() {
    struct Size {
      double width, height;
    };
    // The same field list yields the specs the router converts by and the decoding in the runner,
    // so the two cannot disagree on the order of arguments.
    auto fields =
        on_window_fields<Size>({arg("width", &Size::width), arg("height", &Size::height)});
    return {"window_set_size", arg_specs(fields),
            [this, fields](const Args& args, const CallContext& context, Dispatcher::Reply reply) {
              OnWindow<Size> call = decode_args(fields, args);
              // Records the label, the width and the target window; the height is left out.
              // std::to_string writes six decimals, so 2.5 becomes 2.500000.
              ran_.push_back(context.window_label + " " + std::to_string(call.args.width) + " " +
                             (call.label ? *call.label : "(own)"));
              reply(Answer::success());
            }};
  }

  // The order of these members matters: the dispatcher is built with the runtime, and the router
  // keeps a reference to the dispatcher. Members are destroyed in reverse, so the router goes
  // first.
  AsyncRuntime runtime_{1};
  Dispatcher dispatcher_;
  std::vector<std::string> ran_;
  std::vector<std::pair<std::string, std::string>> delivered_;
  BridgeRouter router_;
};

TEST_F(BridgeRouterTest, EveryMessageIsAnsweredOnceWithTheRightText) {
  struct Case {
    const char* message;
    const char* seen;
  };
  // The rows cover a command, a facility, an unknown name, an event and broken envelopes. A
  // facility's arguments fail with the same wording as a command's, because both are converted by
  // the same rules.
  const Case cases[] = {
      {R"({"kind":"invoke","name":"add_one","args":{"n":41}})", R"(ok {"n":42,"from":"main"})"},
      {R"({"kind":"invoke","name":"add_one","args":{"n":"41"}})",
       "err invalid args `n` for `add_one`: expected a 32-bit integer, found string \"41\""},
      {R"({"kind":"invoke","name":"add_one","args":[1]})",
       "err invalid args for command `add_one`: expected an object of arguments, found an array"},
      {R"({"kind":"invoke","name":"shell_execute","args":{}})",
       "err command `shell_execute` not found"},
      {R"({"kind":"invoke","name":"window_set_size","args":{"width":"300","height":40}})",
       "err invalid args `width` for `window_set_size`: expected a number, found string \"300\""},
      {R"({"kind":"invoke","name":"window_set_size","args":{"width":300}})",
       "err invalid args `height` for `window_set_size`: expected a number, found nothing"},
      {R"({"kind":"invoke","name":"window_set_size","args":[]})",
       "err invalid args for command `window_set_size`: expected an object of arguments, found "
       "an array"},
      {R"({"kind":"invoke","name":"window_set_size","args":{"width":1,"height":2,"label":5}})",
       "err invalid args `label` for `window_set_size`: expected a string, found integer `5`"},
      // A facility the backend does not run is as unknown as any other name.
      {R"({"kind":"invoke","name":"window_hide"})", "err command `window_hide` not found"},
      {R"({"kind":"emit","event":"page-event","payload":{"a":1}})", "ok null"},
      {R"({"kind":"call"})", "err malformed message: `kind` must be \"invoke\" or \"emit\""},
      {"[", "err malformed message: incomplete JSON"},
  };
  for (const auto& c : cases) EXPECT_EQ(seen(c.message), c.seen) << c.message;
  EXPECT_EQ(seen(std::nullopt), "err malformed message: not text");
  // Of all the rows only the one valid event reaches the callback, with its payload encoded as
  // JSON again.
  EXPECT_EQ(delivered_,
            (std::vector<std::pair<std::string, std::string>>{{"page-event", R"({"a":1})"}}));
  EXPECT_TRUE(ran_.empty());  // no rejected call reached the facility
}

TEST_F(BridgeRouterTest, FacilitiesGetConvertedArgumentsAndTheCaller) {
  EXPECT_EQ(seen(R"({"kind":"invoke","name":"window_set_size","args":{"width":300,"height":40}})"),
            "ok null");
  // A null label counts as absent, so the call is for the sender's own window.
  EXPECT_EQ(seen(R"({"kind":"invoke","name":"window_set_size",)"
                 R"("args":{"width":2.5,"height":1,"label":null}})"),
            "ok null");
  // Here the label names another window, while the context still says who asked: the record starts
  // with `main` and ends with `widget`.
  EXPECT_EQ(seen(R"({"kind":"invoke","name":"window_set_size",)"
                 R"("args":{"width":7,"height":1,"label":"widget"}})"),
            "ok null");
  EXPECT_EQ(ran_, (std::vector<std::string>{"main 300.000000 (own)", "main 2.500000 (own)",
                                            "main 7.000000 widget"}));
}

TEST_F(BridgeRouterTest, OnlyTheBundlesOwnPagesAreHeard) {
  // Both messages are valid and would succeed from a bundle page, so the origin alone decides. The
  // empty records below show that the refusal comes before any effect.
  EXPECT_EQ(seen(R"({"kind":"emit","event":"page-event"})", false), "err not allowed");
  EXPECT_EQ(
      seen(R"({"kind":"invoke","name":"window_set_size","args":{"width":1,"height":1}})", false),
      "err not allowed");
  EXPECT_TRUE(delivered_.empty());
  EXPECT_TRUE(ran_.empty());
}

}  // namespace
}  // namespace twl

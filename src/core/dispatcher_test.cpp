/*
 * Runs dispatchers with small made-up commands on a real AsyncRuntime and checks who answers, on
 * which thread, how often and with what text. The first tests share Fixture, whose call() turns
 * the reply callback into a blocking result. The later ones build their own runtime, and two of
 * them use Gate to hold a worker at a known point while polls join or the queue fills. Replies may
 * come from other threads, so these tests collect them under a mutex, an atomic counter or a
 * promise.
 */
#include "core/dispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

namespace twl {
namespace {

// Three commands for the plain, async and throwing paths. The runtime is declared before the
// dispatcher, which is built with a reference to it: members are constructed in this order and
// destroyed in reverse.
struct Fixture {
  AsyncRuntime runtime{2};
  std::atomic<int> ran{0};
  // Written on a worker and read by the test after call() returns; the future inside call() orders
  // the two without a lock.
  std::thread::id async_thread;
  Dispatcher dispatcher{{Command{"plain_sum",
                                 {{"a", ArgType::Int32}, {"b", ArgType::Int32}},
                                 CommandKind::Plain,
                                 [this](const Args& args, const CallContext&) {
                                   ++ran;
                                   return Answer::success(args.int32(0) + args.int32(1));
                                 }},
                         Command{"slow_async",
                                 {},
                                 CommandKind::Async,
                                 [this](const Args&, const CallContext& context) {
                                   ++ran;
                                   async_thread = std::this_thread::get_id();
                                   return Answer::success(context.window_label);
                                 }},
                         Command{"throws",
                                 {},
                                 CommandKind::Plain,
                                 [](const Args&, const CallContext&) -> Answer {
                                   throw std::runtime_error("boom");
                                 }}},
                        runtime};

  // Waits for the answer, whether it was given before dispatch_text returned or comes later from a
  // worker. The callback can hold the promise by reference because this frame stays until the
  // answer is in.
  Answer call(std::string_view name, std::string_view args, CallContext context = {}) {
    std::promise<Answer> answered;
    auto answer = answered.get_future();
    bool known = dispatcher.dispatch_text(name, args, context,
                                          [&](const Answer& a) { answered.set_value(a); });
    // No reply comes for an unknown name, so waiting on the future here would never end.
    if (!known) return Answer::failure("<unknown>");
    return answer.get();
  }
};

TEST(Dispatcher, PlainRunsOnTheCallingThreadAndAnswers) {
  Fixture f;
  auto caller = std::this_thread::get_id();
  std::thread::id replied_on;
  f.dispatcher.dispatch_text("plain_sum", R"({"a":2,"b":3})", {}, [&](const Answer& a) {
    replied_on = std::this_thread::get_id();
    EXPECT_TRUE(a.ok);
    EXPECT_EQ(a.value, 5);
  });
  EXPECT_EQ(replied_on, caller);
}

TEST(Dispatcher, AsyncRunsOnAWorkerWithTheCallingWindow) {
  Fixture f;
  auto answer = f.call("slow_async", "", CallContext{"widget"});
  EXPECT_TRUE(answer.ok);
  EXPECT_EQ(answer.value, "widget");
  EXPECT_NE(f.async_thread, std::this_thread::get_id());
}

TEST(Dispatcher, UnknownNamesAndOtherCapitalisationAreLeftUnanswered) {
  Fixture f;
  bool replied = false;
  for (auto name : {"Plain_sum", "PLAIN_SUM", "plain_sum ", "", "get"}) {
    EXPECT_FALSE(f.dispatcher.dispatch_text(name, "{}", {}, [&](const Answer&) { replied = true; }))
        << name;
  }
  EXPECT_FALSE(replied);
}

std::string repeated(std::string_view text, int times) {
  std::string out;
  while (times-- > 0) out += text;
  return out;
}

TEST(Dispatcher, UnknownNamesAreQuotedPrintableAndShort) {
  struct Case {
    std::string name, text;
  };
  // The limit counts characters of the name, not of the escaped text: 70 line breaks show as 64
  // escapes of four characters each, then the ellipsis. Bytes that do not decode are escaped one
  // at a time, so the cut-off sequence \xe2\x82 gives two escapes. The last code point, U+10FFFF,
  // is valid and passes through unchanged.
  const Case cases[] = {
      {"Plain_sum", "command `Plain_sum` not found"},
      {"", "command `` not found"},
      {"歌曲", "command `歌曲` not found"},
      {"\x1b]0;owned\x07\n", "command `\\x1b]0;owned\\x07\\x0a` not found"},
      {"a\x7f\xc2\x9b[2J", "command `a\\x7f\\u009b[2J` not found"},  // DEL, CSI as C1
      {"\xff\xc0\xafok\xe2\x82", "command `\\xff\\xc0\\xafok\\xe2\\x82` not found"},
      // a surrogate, overlong three bytes, past U+10FFFF, the last code point
      {"\xed\xa0\x80\xe0\x9f\xbf\xf4\x90\x80\x80\xf4\x8f\xbf\xbf",
       "command `\\xed\\xa0\\x80\\xe0\\x9f\\xbf\\xf4\\x90\\x80\\x80\xf4\x8f\xbf\xbf` not found"},
      {std::string(10'000'000, 'a'), "command `" + std::string(64, 'a') + "…` not found"},
      {std::string(64, 'a'), "command `" + std::string(64, 'a') + "` not found"},
      {std::string(70, '\n'), "command `" + repeated("\\x0a", 64) + "…` not found"},
  };
  for (const auto& c : cases) EXPECT_EQ(unknown_command_text(c.name), c.text) << c.text;
}

TEST(Dispatcher, CommandsWithoutArgumentsTakeOnlyAnObjectOrNull) {
  Fixture f;
  EXPECT_TRUE(f.call("slow_async", "{}").ok);
  EXPECT_TRUE(f.call("slow_async", "null").ok);
  for (auto args : {"[]", "[1]", "0", "\"x\"", "false"}) {
    auto answer = f.call("slow_async", args);
    EXPECT_FALSE(answer.ok) << args;
    EXPECT_NE(answer.value.get<std::string>().find("expected an object of arguments"),
              std::string::npos)
        << answer.value;
  }
}

TEST(Dispatcher, UnreadableArgumentsAndLibraryErrorsAreToldInOurWords) {
  Fixture f;
  EXPECT_EQ(f.call("plain_sum", "{\"a\":1,").value,
            "invalid args for command `plain_sum`: incomplete JSON");
  // Bytes count from 1: seven bytes come before the closing bracket, so it is byte 8.
  EXPECT_EQ(f.call("plain_sum", "{\"a\":1,]").value,
            "invalid args for command `plain_sum`: invalid JSON at byte 8");
  AsyncRuntime runtime{1};
  Dispatcher json_error{{Command{"reads_json",
                                 {},
                                 CommandKind::Plain,
                                 [](const Args&, const CallContext&) -> Answer {
                                   // Looking up a missing key throws the JSON library's own
                                   // exception, whose text must be replaced by the general
                                   // failure.
                                   return Answer::success(Json::parse("{}").at("missing"));
                                 }}},
                        runtime};
  std::optional<Answer> answer;
  ASSERT_TRUE(json_error.dispatch("reads_json", Json::object(), {},
                                  [&answer](const Answer& a) { answer = a; }));
  // A plain command answers before dispatch returns.
  ASSERT_TRUE(answer.has_value());
  EXPECT_FALSE(answer->ok);
  EXPECT_EQ(answer->value, "command `reads_json` failed");
}

TEST(Dispatcher, RejectedCallsDoNotRun) {
  Fixture f;
  // In order: a missing argument, a fraction for an integer, null for an integer, an array, an
  // unfinished object, no JSON at all, and a number too large for a double.
  for (auto args : {R"({"a":1})", R"({"a":1,"b":1.5})", R"({"a":null,"b":1})", "[1,2]", "{\"a\":1,",
                    "not json", R"({"a":1e400,"b":1})"}) {
    auto answer = f.call("plain_sum", args);
    EXPECT_FALSE(answer.ok) << args;
    EXPECT_TRUE(answer.value.is_string()) << args;
    EXPECT_NE(answer.value.get<std::string>().find("plain_sum"), std::string::npos) << args;
  }
  EXPECT_EQ(f.ran, 0);
}

TEST(Dispatcher, ExceptionsBecomeFailureText) {
  Fixture f;
  auto answer = f.call("throws", "{}");
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.value, "boom");
}

TEST(Dispatcher, DeeplyNestedArgumentsGetAnAnswer) {
  Fixture f;
  // The 100000 nested arrays are properly closed, so the depth and the type of a are all that is
  // wrong. The call has to come back with a failure instead of exhausting the stack; which text it
  // carries is left open.
  std::string deep(100000, '[');
  deep += std::string(100000, ']');
  auto answer = f.call("plain_sum", "{\"a\":" + deep + ",\"b\":1}");
  EXPECT_FALSE(answer.ok);
}

}  // namespace
}  // namespace twl

namespace twl {
namespace {

// A gate the test opens: tasks that pass it stand for a player or a service that hangs.
struct Gate {
  std::mutex mutex;
  std::condition_variable changed;
  // Stays true once set, so tasks arriving after release() pass straight through.
  bool open = false;
  int waiting = 0;
  void pass() {
    std::unique_lock lock(mutex);
    ++waiting;
    changed.notify_all();
    changed.wait(lock, [this] { return open; });
  }
  // Gives up after ten seconds, so a task that never arrives does not hang the test here.
  void wait_for_waiting(int n) {
    std::unique_lock lock(mutex);
    changed.wait_for(lock, std::chrono::seconds(10), [&] { return waiting >= n; });
  }
  void release() {
    std::lock_guard lock(mutex);
    open = true;
    changed.notify_all();
  }
};

TEST(Dispatcher, APollWhileTheSameIsOnItsWayJoinsIt) {
  AsyncRuntime runtime{2};
  Gate gate;
  std::atomic<int> runs{0};
  Dispatcher dispatcher{{Command{"poll",
                                 {},
                                 CommandKind::Async,
                                 [&](const Args&, const CallContext&) {
                                   // The run's number is its answer, so the replies show which run
                                   // they came from.
                                   int run = ++runs;
                                   gate.pass();
                                   return Answer::success(run);
                                 },
                                 {},
                                 true}},
                        runtime};
  std::mutex mutex;
  std::vector<Json> answers;
  auto record = [&](const Answer& a) {
    std::lock_guard lock(mutex);
    answers.push_back(a.value);
  };
  // The first call starts a run, which the gate keeps unfinished; the other 49 find its entry and
  // only add their replies.
  for (int i = 0; i < 50; ++i) dispatcher.dispatch("poll", Json::object(), {}, record);
  gate.wait_for_waiting(1);
  gate.release();
  for (int i = 0; i < 500; ++i) {
    {
      std::lock_guard lock(mutex);
      if (answers.size() == 50) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(runs, 1);
  std::lock_guard lock(mutex);
  EXPECT_EQ(answers, std::vector<Json>(50, 1));

  // Once answered, the next poll runs anew.
  std::promise<Answer> next;
  // The entry was removed before the first of the 50 replies was called, so this call cannot join
  // the old run. The gate is still open, and the second run answers 2.
  dispatcher.dispatch("poll", Json::object(), {}, [&](const Answer& a) { next.set_value(a); });
  EXPECT_EQ(next.get_future().get().value, 2);
}

TEST(Dispatcher, AFullQueueIsRefusedWithAClearError) {
  AsyncRuntime runtime{1, 2};
  Gate gate;
  Dispatcher dispatcher{{Command{"hangs",
                                 {},
                                 CommandKind::Async,
                                 [&](const Args&, const CallContext&) {
                                   gate.pass();
                                   return Answer::success(true);
                                 }}},
                        runtime};
  std::mutex mutex;
  std::vector<Answer> answers;
  auto record = [&](const Answer& a) {
    std::lock_guard lock(mutex);
    answers.push_back(a);
  };
  dispatcher.dispatch("hangs", Json::object(), {}, record);
  // Until the worker has taken the first task, that task could still fill a place in the queue and
  // change the number refused.
  gate.wait_for_waiting(1);  // the only worker is stuck
  for (int i = 0; i < 4; ++i) dispatcher.dispatch("hangs", Json::object(), {}, record);
  {
    std::lock_guard lock(mutex);
    // Refusals are answered on the calling thread before dispatch returns, so both are here
    // without waiting. One running, two queued and two refused make the five answers counted
    // below.
    ASSERT_EQ(answers.size(), 2u);  // two queued, two refused at once
    for (const auto& a : answers) {
      EXPECT_FALSE(a.ok);
      EXPECT_EQ(a.value, runtime_busy_text);
    }
  }
  gate.release();
  // The three that ran answer before anything they use goes away.
  for (int i = 0; i < 1000; ++i) {
    {
      std::lock_guard lock(mutex);
      if (answers.size() == 5) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::lock_guard lock(mutex);
  EXPECT_EQ(answers.size(), 5u);
}

TEST(Dispatcher, AStartedCommandAnswersLaterFromAnotherThreadAndOnlyOnce) {
  AsyncRuntime runtime{1};
  std::atomic<int> replies{0};
  std::promise<void> answered;
  Dispatcher dispatcher{{Command{"later",
                                 {},
                                 CommandKind::Plain,
                                 {},
                                 [](const Args&, const CallContext&, Reply reply) {
                                   // The thread keeps its own copy of the reply, so it can answer
                                   // after start has returned. The second call through that copy
                                   // must be dropped.
                                   spawn_detached([reply] {
                                     reply(Answer::success("done"));
                                     reply(Answer::success("again"));
                                   });
                                 }},
                         Command{"throws_late",
                                 {},
                                 CommandKind::Async,
                                 {},
                                 [](const Args&, const CallContext&, Reply) {
                                   // Thrown on a worker before any reply, so the dispatcher itself
                                   // has to answer with this text.
                                   throw std::runtime_error("no thread");
                                 }}},
                        runtime};
  dispatcher.dispatch("later", Json::object(), {}, [&](const Answer& a) {
    EXPECT_EQ(a.value, "done");
    if (++replies == 1) answered.set_value();
  });
  answered.get_future().wait();
  std::promise<Answer> failed;
  dispatcher.dispatch("throws_late", Json::object(), {},
                      [&](const Answer& a) { failed.set_value(a); });
  EXPECT_EQ(failed.get_future().get().value, "no thread");
  // Leaves the detached thread time to make its second call before the replies are counted.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(replies, 1);
}

}  // namespace
}  // namespace twl

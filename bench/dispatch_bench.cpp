// Dispatch plus answer encoding of a plain command against a fake backend.
#include <benchmark/benchmark.h>

#include "core/dispatcher.h"

namespace {

// Times a call through the dispatcher up to its encoded answer, once with ready-parsed arguments
// and once from JSON text. The runtime and dispatcher are built before each loop, so their setup
// stays out of the timing. The reply callback writes into a string that the loop reads right after
// dispatch, which relies on a Plain command answering before dispatch returns.
void BM_DispatchPlainCommand(benchmark::State& state) {
  twl::AsyncRuntime runtime(1);
  // Declared before the dispatcher because its handler holds references to them. They are
  // incremented after being read, so the first answer is [123456789012,987654321] and the next
  // [123456789013,987654322].
  std::uint64_t received = 123456789012, sent = 987654321;
  twl::Dispatcher dispatcher(
      {twl::Command{"get_network_stats",
                    {},
                    twl::CommandKind::Plain,
                    [&](const twl::Args&, const twl::CallContext&) {
                      return twl::Answer::success(twl::Json::array({received++, sent++}));
                    }}},
      runtime);
  const twl::Json args = twl::Json::object();
  const twl::CallContext context{"widget"};
  std::string encoded;
  for (auto _ : state) {
    dispatcher.dispatch("get_network_stats", args, context,
                        [&](const twl::Answer& a) { encoded = twl::encode_json(a.value); });
    benchmark::DoNotOptimize(encoded);
  }
}
BENCHMARK(BM_DispatchPlainCommand);

void BM_DispatchWithArgumentText(benchmark::State& state) {
  twl::AsyncRuntime runtime(1);
  twl::Dispatcher dispatcher({twl::Command{"set_window_bounds",
                                           {{"x", twl::ArgType::Int32},
                                            {"y", twl::ArgType::Int32},
                                            {"width", twl::ArgType::Int32},
                                            {"height", twl::ArgType::Int32}},
                                           twl::CommandKind::Plain,
                                           [](const twl::Args&, const twl::CallContext&) {
                                             return twl::Answer::success(nullptr);
                                           }}},
                             runtime);
  std::string encoded;
  for (auto _ : state) {
    // Parsing the text and converting four fields to Int32 happen on every pass, with -20 covering
    // a negative number. The handler ignores the values, so it adds almost nothing itself.
    dispatcher.dispatch_text("set_window_bounds", R"({"x":10,"y":-20,"width":225,"height":51})", {},
                             [&](const twl::Answer& a) { encoded = twl::encode_json(a.value); });
    benchmark::DoNotOptimize(encoded);
  }
}
BENCHMARK(BM_DispatchWithArgumentText);

}  // namespace

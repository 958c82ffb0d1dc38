// twl-invoke [--every MS --count N] COMMAND ['{"json": "args"}']
// twl-invoke --list
// twl-invoke --help | --version
// Runs a command through the real dispatcher and backends, without any window: once, or N times
// MS apart in one process for the commands whose answer depends on earlier calls. --list prints
// the host/page contract as JSON.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <future>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/background_threads.h"
#include "app/host.h"
#include "app/shell_facilities.h"
#include "core/contract.h"

namespace {

constexpr const char* usage =
    "usage: twl-invoke COMMAND ['{\"json\":\"args\"}']\n"
    "       twl-invoke --every MS --count N COMMAND ['{\"json\":\"args\"}']\n"
    "       twl-invoke --list\n"
    "       twl-invoke --help | --version\n";
constexpr const char* help =
    "Runs one host command through the real dispatcher and backends, without a window.\n"
    "\n"
    "  COMMAND [JSON]    run COMMAND once with JSON arguments (default {}); prints the answer\n"
    "                    as JSON, or the failure on standard error (exit status 1)\n"
    "  --every MS --count N\n"
    "                    run it N times, MS milliseconds apart, in one process; one line per\n"
    "                    answer, a failure as \"error: TEXT\"; exit status 0 when all ran\n"
    "  --list            print the host/page contract as JSON (commands, facilities, host\n"
    "                    and page events, windows)\n"
    "  -h, --help        print this help and exit\n"
    "  -V, --version     print the version and exit\n"
    "\n"
    "fetch_latest_notification and get_notification_access first start the notification monitor\n"
    "on the session bus, so\n"
    "  twl-invoke --every 2500 --count 20 fetch_latest_notification\n"
    "shows what the island would get while other programs send notifications.\n"
    "Exit status 2: the arguments do not match one of the forms above.\n";
// Long enough for a monitor to connect to a local bus; short enough not to stall a tool.
constexpr auto monitor_start_wait = std::chrono::seconds(3);

// The defaults make a plain command run once without waiting. At most one of list, help and
// version is set, and name is then empty.
struct Options {
  std::chrono::milliseconds every{0};
  unsigned long count = 1;
  bool repeated = false;
  bool list = false;
  bool help = false;
  bool version = false;
  std::string name;
  std::string args = "{}";
};

// The whole text must be digits that fit: "2500" gives 2500, while "", "-1", "+5", "12x" and a
// number too large for unsigned long give nothing.
std::optional<unsigned long> whole_number(std::string_view text) {
  unsigned long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<Options> parse(int argc, char** argv) {
  Options options;
  std::vector<std::string_view> rest(argv + 1, argv + argc);
  // These flags are recognised only as the first word and must stand alone, so `--list extra` is
  // refused.
  if (!rest.empty() && (rest[0] == "--list" || rest[0] == "--help" || rest[0] == "-h" ||
                        rest[0] == "--version" || rest[0] == "-V")) {
    if (rest.size() != 1) return std::nullopt;
    options.list = rest[0] == "--list";
    options.help = rest[0] == "--help" || rest[0] == "-h";
    options.version = rest[0] == "--version" || rest[0] == "-V";
    return options;
  }
  bool every = false, count = false;
  // Takes options off the front in pairs, in either order, until the command is at rest[0]. The
  // last value counts if one is repeated. An interval of 0 is accepted and runs the calls back to
  // back; a count of 0 is refused.
  while (!rest.empty() && (rest[0] == "--every" || rest[0] == "--count")) {
    if (rest.size() < 2) return std::nullopt;
    auto value = whole_number(rest[1]);
    if (!value) return std::nullopt;
    if (rest[0] == "--every") {
      options.every = std::chrono::milliseconds(*value);
      every = true;
    } else {
      if (*value == 0) return std::nullopt;
      options.count = *value;
      count = true;
    }
    rest.erase(rest.begin(), rest.begin() + 2);
  }
  // The interval and the count must come together or not at all. `--every 2500 --count 20 NAME`
  // leaves one word here, so args keeps its default "{}".
  if (every != count || rest.empty() || rest.size() > 2) return std::nullopt;
  options.repeated = every;
  options.name = rest[0];
  if (rest.size() == 2) options.args = rest[1];
  return options;
}

// A string is printed bare, without JSON quotes; any other value is encoded as JSON.
std::string failure_text(const twl::Answer& answer) {
  return answer.value.is_string() ? answer.value.get<std::string>()
                                  : twl::encode_json(answer.value);
}

}  // namespace

int main(int argc, char** argv) {
  auto options = parse(argc, argv);
  if (!options) {
    std::cerr << usage;
    return 2;
  }
  if (options->help) {
    std::cout << usage << "\n" << help;
    return 0;
  }
  if (options->version) {
    std::cout << "twl-invoke " << TWL_VERSION << "\n";
    return 0;
  }

  // Help and version have already returned, so they need no backends. The host is declared before
  // the dispatcher, whose command table is built from it, and so outlives it.
  twl::Host host(twl::system_backends());
  // Events go to standard error so that standard output carries only the answers.
  host.events.set_sink([](const std::string& event, const std::string& payload) {
    std::cerr << "event " << event << " " << payload << "\n";
  });
  twl::Dispatcher dispatcher(twl::make_command_table(host), host.runtime);
  if (options->list) {
    std::cout << twl::contract_json(dispatcher.commands(), twl::shell_facility_specs()).dump(2)
              << "\n";
    return 0;
  }
  const auto& commands = dispatcher.commands();
  // An unknown name stops here, before the monitor is started, with status 1: the arguments had a
  // valid form, so it is not a usage error.
  if (std::none_of(commands.begin(), commands.end(),
                   [&](const twl::Command& c) { return c.name == options->name; })) {
    std::cerr << twl::unknown_command_text(options->name) << "\n";
    return 1;
  }
  // The store only holds what arrives after the monitor started: wait for it to watch (on Windows
  // nothing is started; the system's toasts are read at each call).
  if (options->name == "fetch_latest_notification" || options->name == "get_notification_access") {
    // A failed start is only reported; the command still runs.
    if (twl::Result<void> started =
            twl::start_notification_monitor_thread(host, monitor_start_wait);
        !started)
      std::cerr << started.error().message << "\n";
  }

  auto next = std::chrono::steady_clock::now();
  bool failed = false;
  for (unsigned long i = 0; i < options->count; ++i) {
    if (i > 0) std::this_thread::sleep_until(next);
    // Steps from the planned time, not from the current one, so the length of a call does not add
    // to the interval. At 2500 ms, a first call lasting 4000 ms makes the second start at once, at
    // 4000, and the third is still due at 5000.
    next += options->every;
    std::promise<twl::Answer> answered;
    auto answer_future = answered.get_future();
    // The callback refers to this pass's promise, so get() below must wait for the answer before
    // the pass ends. That wait also keeps calls from overlapping, and a command that never
    // answered would block here.
    dispatcher.dispatch_text(options->name, options->args, twl::CallContext{},
                             [&answered](const twl::Answer& a) { answered.set_value(a); });
    twl::Answer answer = answer_future.get();
    // Failures here leave `failed` unset, so a repeated run exits with 0 even if calls failed.
    // Each line is flushed so that a reader on a pipe sees it when the call ends.
    if (options->repeated) {
      // One line per call, failures included, so a run reads as a timeline.
      std::cout << (answer.ok ? twl::encode_json(answer.value) : "error: " + failure_text(answer))
                << std::endl;
      continue;
    }
    if (!answer.ok) {
      std::cerr << failure_text(answer) << "\n";
      failed = true;
    } else {
      std::cout << twl::encode_json(answer.value) << "\n";
    }
  }
  return failed ? 1 : 0;
}

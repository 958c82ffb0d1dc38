#pragma once
// Matches a page's call to a command, converts its arguments and runs it: plain commands on the
// calling thread, async commands as tasks on the runtime.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/async_runtime.h"
#include "core/protocol.h"

namespace twl {

enum class CommandKind { Plain, Async };

// What the host supplies itself: never read from the page.
struct CallContext {
  std::string window_label;  // the calling window, "" when there is none (developer tools)
};

struct Command {
  std::string_view name;
  std::vector<ArgSpec> args;
  CommandKind kind;
  std::function<Answer(const Args&, const CallContext&)> run;
};

class Dispatcher {
 public:
  // Called exactly once per dispatched call; for async commands on a runtime worker.
  using Reply = std::function<void(const Answer&)>;

  Dispatcher(std::vector<Command> commands, AsyncRuntime& runtime);

  bool knows(std::string_view name) const;

  // False for an unknown name: the call is left to the caller to reject, and `reply` is not
  // called. Otherwise `reply` gets the answer, a failure, or the argument rejection text.
  bool dispatch(std::string_view name, const Json& args, const CallContext& context,
                Reply reply) const;

  // Parses `args_text` first; unreadable JSON is rejected like a bad argument.
  bool dispatch_text(std::string_view name, std::string_view args_text, const CallContext& context,
                     Reply reply) const;

  const std::vector<Command>& commands() const { return commands_; }

 private:
  const Command* find(std::string_view name) const;

  std::vector<Command> commands_;
  AsyncRuntime& runtime_;
};

// A name from outside as it may appear in a message: control characters and bytes that are no
// UTF-8 escaped (\x1b, \u009b), cut after `max_chars` characters with "…".
inline constexpr std::size_t max_shown_name_chars = 64;
std::string printable_name(std::string_view name, std::size_t max_chars = max_shown_name_chars);

// Text of the rejection for a name that is no command: the name quoted and made printable.
std::string unknown_command_text(std::string_view name);

}  // namespace twl

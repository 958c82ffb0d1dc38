#pragma once
// Matches a page's call to a command, converts its arguments and runs it: plain commands on the
// calling thread, async commands as tasks on the runtime.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/async_runtime.h"
#include "core/command_args.h"
#include "core/protocol.h"

namespace twl {

enum class CommandKind { Plain, Async };

// What the host supplies itself: never read from the page.
struct CallContext {
  std::string window_label;  // the calling window, "" when there is none (developer tools)
};

// Called exactly once per dispatched call: for plain commands on the calling thread, for async
// ones on a runtime worker or on whatever thread finishes what the command waited for.
using Reply = std::function<void(const Answer&)>;

struct Command {
  std::string_view name;
  std::vector<ArgSpec> args;
  CommandKind kind;
  std::function<Answer(const Args&, const CallContext&)> run = {};
  // Instead of `run`, for a command that waits without holding its thread: it returns at once
  // and answers through the reply when what it waits for is done. A plain one must not block.
  std::function<void(const Args&, const CallContext&, Reply)> start = {};
  // An async command without arguments whose call, while one is still queued or running, joins
  // that one and gets its answer: a poll that comes faster than it is answered cannot pile up.
  bool single_flight = false;
};

// A command as the command table declares it, by named fields: its arguments decoded into
// `Fields` (core/command_args.h). It answers with what `run` returns, or, when it has `start`
// instead, later through the reply.
template <typename Fields = NoArgs>
struct CommandDecl {
  std::string_view name;
  CommandKind kind = CommandKind::Plain;
  ArgFields<Fields> args = {};
  std::function<Answer(const Fields&, const CallContext&)> run = {};
  std::function<void(const Fields&, const CallContext&, Reply)> start = {};
  // See Command::single_flight; only for a command without arguments.
  bool single_flight = false;
};

// The dispatcher's form of a declared command: it converts the page's object with the fields'
// keys and types, and hands the command its struct.
template <typename Fields>
Command make_command(CommandDecl<Fields> decl) {
  Command command{.name = decl.name, .args = arg_specs(decl.args), .kind = decl.kind};
  auto fields = std::make_shared<const ArgFields<Fields>>(std::move(decl.args));
  if (decl.run)
    command.run = [fields, run = std::move(decl.run)](const Args& args,
                                                      const CallContext& context) {
      return run(decode_args(*fields, args), context);
    };
  if (decl.start)
    command.start = [fields, start = std::move(decl.start)](
                        const Args& args, const CallContext& context, Reply reply) {
      start(decode_args(*fields, args), context, std::move(reply));
    };
  command.single_flight = decl.single_flight;
  return command;
}

// A command without arguments: `make_command({.name = ..., .run = ...})`.
inline Command make_command(CommandDecl<NoArgs> decl) {
  return make_command<NoArgs>(std::move(decl));
}

// The failure of an async call when the runtime's queue is full.
inline constexpr std::string_view runtime_busy_text =
    "the host is busy: too many commands are waiting";

class Dispatcher {
 public:
  using Reply = twl::Reply;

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
  void run_async(const Command& command, Args args, const CallContext& context, Reply reply) const;
  void run_single_flight(const Command& command, const CallContext& context, Reply reply) const;

  // Replies waiting for the single-flight call of each command that has one in progress.
  struct InFlight {
    std::mutex mutex;
    std::vector<std::pair<std::string_view, std::vector<Reply>>> waiting;
  };

  std::vector<Command> commands_;
  AsyncRuntime& runtime_;
  std::shared_ptr<InFlight> in_flight_ = std::make_shared<InFlight>();
};

// A name from outside as it may appear in a message: control characters and bytes that are no
// UTF-8 escaped (\x1b, \u009b), cut after `max_chars` characters with "…".
inline constexpr std::size_t max_shown_name_chars = 64;
std::string printable_name(std::string_view name, std::size_t max_chars = max_shown_name_chars);

// Text of the rejection for a name that is no command: the name quoted and made printable.
std::string unknown_command_text(std::string_view name);

}  // namespace twl

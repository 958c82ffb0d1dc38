/*
 * Finds a command by name, converts its arguments and runs it, turning bad arguments and thrown
 * exceptions into failure answers. dispatch_text parses the text and passes on to dispatch, which
 * runs plain commands on the calling thread and hands async ones to the runtime. Single-flight
 * calls first go through the waiting list in in_flight_, which callers and the answering thread
 * share under its mutex. Unknown names are made printable before they are quoted in a rejection.
 */
#include "core/dispatcher.h"

#include <cstdio>
#include <exception>

#include "core/utf8.h"

namespace twl {
namespace {

Answer failed(const Command& command) {
  return Answer::failure("command `" + std::string(command.name) + "` failed");
}

Answer run_guarded(const Command& command, const Args& args, const CallContext& context) {
  // The JSON exceptions derive from std::exception, so their handler has to stand first to be
  // reached.
  try {
    return command.run(args, context);
  } catch (const Json::exception&) {
    // The JSON library's own text names its internals, not the problem.
    return failed(command);
  } catch (const std::exception& e) {
    return Answer::failure(e.what());
  } catch (...) {
    return failed(command);
  }
}

// Runs the command's `start`, or its `run` and answers; a start that throws before it handed
// the reply on answers the failure itself.
void start_guarded(const Command& command, const Args& args, const CallContext& context,
                   Reply reply) {
  if (!command.start) return reply(run_guarded(command, args, context));
  auto shared = std::make_shared<Reply>(std::move(reply));
  auto once = std::make_shared<std::once_flag>();
  // Copies of this function share one flag, so the first answer wins: a start that replies and
  // then throws does not answer twice.
  auto answer = [shared, once](const Answer& a) { std::call_once(*once, *shared, a); };
  try {
    command.start(args, context, answer);
  } catch (const std::exception& e) {
    answer(Answer::failure(e.what()));
  } catch (...) {
    answer(failed(command));
  }
}

std::string hex_escape(unsigned value, const char* form) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, form, value);
  return buffer;
}

}  // namespace

std::string printable_name(std::string_view name, std::size_t max_chars) {
  std::string shown;
  std::size_t chars = 0;
  while (!name.empty()) {
    // Checked only while input is left: with a limit of 64, a name of 64 characters comes back
    // whole and a 65th turns into the ellipsis.
    if (chars == max_chars) return shown + "…";
    std::size_t length = 0;
    auto point = decode_utf8(name, 0, length);
    if (!point) {
      // Only one byte is consumed, so decoding resumes at the next one and a broken sequence shows
      // byte by byte.
      shown += hex_escape(static_cast<unsigned char>(name[0]), "\\x%02x");  // not UTF-8
      length = 1;
    } else if (*point < 0x20 || *point == 0x7f) {
      shown += hex_escape(*point, "\\x%02x");  // a control character, escapes included
    } else if (*point >= 0x80 && *point < 0xa0) {
      shown += hex_escape(*point, "\\u%04x");  // C1 control
    } else {
      shown.append(name.substr(0, length));
    }
    name.remove_prefix(length);
    ++chars;
  }
  return shown;
}

std::string unknown_command_text(std::string_view name) {
  return "command `" + printable_name(name) + "` not found";
}

Dispatcher::Dispatcher(std::vector<Command> commands, AsyncRuntime& runtime)
    : commands_(std::move(commands)), runtime_(runtime) {}

const Command* Dispatcher::find(std::string_view name) const {
  for (const auto& command : commands_)
    if (command.name == name) return &command;  // exact, case-sensitive
  return nullptr;
}

bool Dispatcher::knows(std::string_view name) const {
  return find(name) != nullptr;
}

bool Dispatcher::dispatch(std::string_view name, const Json& args, const CallContext& context,
                          Reply reply) const {
  const Command* command = find(name);
  if (!command) return false;
  Result<Args> converted = convert_args(command->name, command->args, args);
  if (!converted) {
    reply(Answer::failure(converted.error().message));
    return true;
  }
  if (command->kind == CommandKind::Plain) {
    start_guarded(*command, *converted, context, std::move(reply));
    return true;
  }
  if (command->single_flight)
    run_single_flight(*command, context, std::move(reply));
  else
    run_async(*command, std::move(*converted), context, std::move(reply));
  return true;
}

void Dispatcher::run_async(const Command& command, Args args, const CallContext& context,
                           Reply reply) const {
  // Shared because the reply is still needed here when the runtime refuses the task that would
  // have carried it.
  auto shared = std::make_shared<Reply>(std::move(reply));
  // The task refers to an element of commands_, so the dispatcher has to outlive the tasks it
  // queued.
  bool queued = runtime_.spawn([&command, args = std::move(args), context, shared] {
    start_guarded(command, args, context, std::move(*shared));
  });
  if (!queued) (*shared)(Answer::failure(std::string(runtime_busy_text)));
}

void Dispatcher::run_single_flight(const Command& command, const CallContext& context,
                                   Reply reply) const {
  {
    // Looking for an entry and adding one happen under one lock, so two simultaneous first calls
    // cannot both start a run.
    std::lock_guard lock(in_flight_->mutex);
    for (auto& [name, replies] : in_flight_->waiting) {
      if (name == command.name) {
        replies.push_back(std::move(reply));
        return;
      }
    }
    in_flight_->waiting.push_back({command.name, {}});
    in_flight_->waiting.back().second.push_back(std::move(reply));
  }
  // Every reply that joined meanwhile gets the same answer.
  auto answer_all = [in_flight = in_flight_, name = command.name](const Answer& answer) {
    // The entry is removed under the lock but the replies run outside it, so a reply may dispatch
    // the same command again and start a new run.
    std::vector<Reply> replies;
    {
      std::lock_guard lock(in_flight->mutex);
      auto& waiting = in_flight->waiting;
      for (auto it = waiting.begin(); it != waiting.end(); ++it) {
        if (it->first == name) {
          replies = std::move(it->second);
          waiting.erase(it);
          break;
        }
      }
    }
    for (auto& r : replies) r(answer);
  };
  // The lock must be released by now: a full queue answers right here through answer_all, which
  // takes the same mutex and clears the entry. The run sees the first caller's context; the
  // contexts of calls that join are not used.
  run_async(command, Args{}, context, std::move(answer_all));
}

bool Dispatcher::dispatch_text(std::string_view name, std::string_view args_text,
                               const CallContext& context, Reply reply) const {
  // An unknown name is left to the caller even when its arguments are unreadable.
  if (!knows(name)) return false;
  Json args = Json::object();
  if (!args_text.empty()) {
    Result<Json> parsed = parse_args(args_text);
    if (!parsed) {
      reply(Answer::failure("invalid args for command `" + std::string(name) +
                            "`: " + parsed.error().message));
      return true;
    }
    args = std::move(parsed).value();
  }
  return dispatch(name, args, context, std::move(reply));
}

}  // namespace twl

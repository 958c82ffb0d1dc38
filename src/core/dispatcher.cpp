#include "core/dispatcher.h"

#include <exception>

namespace twl {
namespace {

Answer run_guarded(const Command& command, const Args& args, const CallContext& context) {
  try {
    return command.run(args, context);
  } catch (const std::exception& e) {
    return Answer::failure(e.what());
  } catch (...) {
    return Answer::failure("command `" + std::string(command.name) + "` failed");
  }
}

}  // namespace

std::string unknown_command_text(std::string_view name) {
  return "command " + std::string(name) + " not found";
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
  ArgConversion converted = convert_args(command->name, command->args, args);
  if (!converted.ok()) {
    reply(Answer::failure(std::move(converted.rejection)));
    return true;
  }
  if (command->kind == CommandKind::Plain) {
    reply(run_guarded(*command, converted.args, context));
    return true;
  }
  runtime_.spawn([command, args = std::move(converted.args), context, reply = std::move(reply)] {
    reply(run_guarded(*command, args, context));
  });
  return true;
}

bool Dispatcher::dispatch_text(std::string_view name, std::string_view args_text,
                               const CallContext& context, Reply reply) const {
  if (!knows(name)) return false;
  Json args;
  try {
    args = args_text.empty() ? Json::object() : parse_args(args_text);
  } catch (const std::exception& e) {
    reply(Answer::failure("invalid args for command `" + std::string(name) + "`: " + e.what()));
    return true;
  }
  return dispatch(name, args, context, std::move(reply));
}

}  // namespace twl

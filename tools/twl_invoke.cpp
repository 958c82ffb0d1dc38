// twl-invoke COMMAND ['{"json": "args"}']
// Runs one command through the real dispatcher and backends, without any window.
#include <cstdio>
#include <future>
#include <iostream>
#include <string>

#include "app/host.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: twl-invoke COMMAND ['{\"json\": \"args\"}']\n";
    return 2;
  }
  const std::string name = argv[1];
  const std::string args = argc == 3 ? argv[2] : "{}";

  twl::Host host;
  host.events.set_sink([](const std::string& event, const std::string& payload) {
    std::cerr << "event " << event << " " << payload << "\n";
  });
  twl::Dispatcher dispatcher(twl::make_command_table(host), host.runtime);

  std::promise<twl::Answer> answered;
  auto answer_future = answered.get_future();
  bool known = dispatcher.dispatch_text(
      name, args, twl::CallContext{}, [&answered](const twl::Answer& a) { answered.set_value(a); });
  if (!known) {
    std::cerr << twl::unknown_command_text(name) << "\n";
    return 1;
  }
  twl::Answer answer = answer_future.get();
  if (!answer.ok) {
    std::cerr << (answer.value.is_string() ? answer.value.get<std::string>()
                                           : twl::encode_json(answer.value))
              << "\n";
    return 1;
  }
  std::cout << twl::encode_json(answer.value) << "\n";
  return 0;
}

#pragma once
// Where a page's message goes: the envelope is read, then a page event is delivered to every
// page, a command goes to the dispatcher, a shell facility to its runner with its arguments
// converted as a command's are, and anything else is rejected. Every backend hands its raw
// messages here; answers and deliveries go back through the callbacks it supplies.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dispatcher.h"
#include "core/protocol.h"

namespace twl {

// A message as the backend received it.
struct PageMessage {
  std::string_view window_label;         // the window of the page that sent it
  bool from_bundle = false;              // sent by one of the bundle's own pages
  std::optional<std::string_view> text;  // nothing when the page posted something else
};

// Runs a facility on the UI thread with its converted arguments; calls `reply` exactly once,
// at once or later (a popup menu answers when it closes).
using FacilityRun = std::function<void(const Args&, const CallContext&, Dispatcher::Reply)>;

struct Facility {
  std::string_view name;
  std::vector<ArgSpec> args;
  FacilityRun run;
};

class BridgeRouter {
 public:
  using Reply = Dispatcher::Reply;
  // Sends a page event to every page of both windows (the sender's included).
  using Deliver = std::function<void(const std::string& event, const std::string& payload_json)>;

  BridgeRouter(const Dispatcher& commands, std::vector<Facility> facilities, Deliver deliver);

  // Answers every message exactly once through `reply`: on this thread, or on a worker for an
  // async command, or later for a facility that waits.
  void route(const PageMessage& message, Reply reply) const;

  const std::vector<Facility>& facilities() const { return facilities_; }

 private:
  const Facility* find(std::string_view name) const;

  const Dispatcher& commands_;
  std::vector<Facility> facilities_;
  Deliver deliver_;
};

}  // namespace twl

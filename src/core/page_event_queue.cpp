/*
 * Holds events in a bounded queue until the page loads, then lets them pass straight through.
 */
#include "core/page_event_queue.h"

#include <iterator>

namespace twl {

bool PageEventQueue::accept(std::string_view name, std::string_view payload_json) {
  if (loaded_) return true;
  // Without this, a limit of 0 would pop an empty deque.
  if (limit_ == 0) return false;
  if (kept_.size() == limit_) kept_.pop_front();
  kept_.push_back({std::string(name), std::string(payload_json)});
  return false;
}

std::vector<PageEvent> PageEventQueue::loaded() {
  loaded_ = true;
  std::vector<PageEvent> out(std::make_move_iterator(kept_.begin()),
                             std::make_move_iterator(kept_.end()));
  // The strings were moved out; drop the emptied entries.
  kept_.clear();
  return out;
}

bool starts_held_page(const PageStart& start, std::string_view event) {
  return !start.starting_event.empty() && start.starting_event == event;
}

}  // namespace twl

#pragma once
// The events on their way to one window's page. A page that has not loaded yet (held back, or
// still loading) has no bridge to take them: they are kept, in order, and handed over once it has
// loaded. A page that never loads keeps at most `limit` of them, the newest.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "core/window_start.h"

namespace twl {

struct PageEvent {
  std::string name;
  std::string payload_json;
  bool operator==(const PageEvent&) const = default;
};

class PageEventQueue {
 public:
  // Enough for every event of a page's slowest start; far below what could weigh on memory.
  static constexpr std::size_t default_limit = 256;
  explicit PageEventQueue(std::size_t limit = default_limit) : limit_(limit) {}

  // True: the page has loaded, deliver the event now. False: it is kept for the page.
  bool accept(std::string_view name, std::string_view payload_json);
  // A page (the first, or a reload) began to load: later events wait for it.
  void loading() { loaded_ = false; }
  // The page has loaded: the events kept for it, oldest first; later ones go through at once.
  std::vector<PageEvent> loaded();

  bool page_loaded() const { return loaded_; }

 private:
  std::size_t limit_;
  bool loaded_ = false;
  std::deque<PageEvent> kept_;
};

// Whether `event` starts a page that `start` still holds back: the user asked for that window,
// and it cannot answer before its page runs.
bool starts_held_page(const PageStart& start, std::string_view event);

}  // namespace twl

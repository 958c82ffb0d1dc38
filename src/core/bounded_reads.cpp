/*
 * Runs each file read on a detached thread and shares its result among all callers of the same
 * path. The map in State has one entry per read that has not ended; read() joins an entry, opens
 * one or refuses, and finish() removes it and answers its waiters. Result and deadline compete
 * through each waiter's FirstOffer.
 */
#include "core/bounded_reads.h"

#include <map>
#include <mutex>
#include <vector>

#include "core/async_runtime.h"

namespace twl {

using Waiter = FirstOffer<std::optional<std::string>>;

struct BoundedReads::State {
  Read read;
  std::size_t max_in_flight;
  mutable std::mutex mutex;
  std::map<std::string, std::vector<std::shared_ptr<Waiter>>> reading;  // by path
};

BoundedReads::BoundedReads(Read read, std::size_t max_in_flight)
    : state_(std::make_shared<State>()) {
  state_->read = std::move(read);
  // With a limit of 0 every read would be refused.
  state_->max_in_flight = max_in_flight == 0 ? 1 : max_in_flight;
}

void BoundedReads::read(const std::string& path, std::chrono::steady_clock::time_point deadline,
                        Done done) {
  auto waiter = std::make_shared<Waiter>(std::move(done));
  bool start = false, refused = false;
  {
    std::lock_guard lock(state_->mutex);
    if (auto it = state_->reading.find(path); it != state_->reading.end()) {
      it->second.push_back(waiter);
    } else if (state_->reading.size() < state_->max_in_flight) {
      // Queued before the thread starts, so finish() finds the entry however soon the read ends.
      state_->reading[path].push_back(waiter);
      start = true;
    } else {
      refused = true;  // too many reads that have not ended: nothing from a file for now
    }
  }
  if (refused) {
    waiter->offer(std::nullopt);
    return;
  }
  if (start) {
    // The thread shares ownership of the state, so a stuck read may outlast this object.
    bool started =
        spawn_detached([state = state_, path] { finish(*state, path, state->read(path)); });
    if (!started) return finish(*state_, path, std::nullopt);
  }
  offer_at_deadline(waiter, deadline, std::optional<std::string>());
}

void BoundedReads::finish(State& state, const std::string& path,
                          const std::optional<std::string>& bytes) {
  std::vector<std::shared_ptr<Waiter>> waiters;
  {
    std::lock_guard lock(state.mutex);
    auto it = state.reading.find(path);
    waiters = std::move(it->second);
    state.reading.erase(it);
  }
  // Offered outside the lock, so a callback may call read() again without deadlock.
  for (auto& w : waiters) w->offer(bytes);
}

std::size_t BoundedReads::in_flight() const {
  std::lock_guard lock(state_->mutex);
  return state_->reading.size();
}

}  // namespace twl

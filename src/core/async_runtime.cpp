/*
 * Runs tasks on a fixed set of workers fed from one bounded queue, and on detached threads outside
 * that pool. Stopping only sets a flag: a worker leaves its loop once the queue is empty, so tasks
 * accepted earlier still run. A watcher's starter waits on a FirstAttempt that both sides share.
 */
#include "core/async_runtime.h"

#include <system_error>

namespace twl {

// Zero of either counts as one; otherwise nothing would run, or spawn would refuse every task.
AsyncRuntime::AsyncRuntime(std::size_t workers, std::size_t max_queued)
    : max_queued_(max_queued == 0 ? 1 : max_queued) {
  if (workers == 0) workers = 1;
  workers_.reserve(workers);
  for (std::size_t i = 0; i < workers; ++i) workers_.emplace_back([this] { work(); });
}

AsyncRuntime::~AsyncRuntime() {
  stop();
}

void AsyncRuntime::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& worker : workers_)
    if (worker.joinable()) worker.join();
}

bool AsyncRuntime::spawn(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    // Once stopping, nothing is sure to be left to run it.
    if (stopping_ || queue_.size() >= max_queued_) return false;
    queue_.push_back(std::move(task));
  }
  wake_.notify_one();
  return true;
}

void AsyncRuntime::work() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;
      task = std::move(queue_.front());
      queue_.pop_front();
    }
    // The lock is released by now, so a task may itself call spawn.
    try {
      task();
    } catch (...) {
    }
  }
}

bool spawn_detached(std::function<void()> task) {
  try {
    std::thread([task = std::move(task)] {
      try {
        task();
      } catch (...) {
      }
    }).detach();
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

void FirstAttempt::end() {
  {
    std::lock_guard lock(mutex_);
    done_ = true;
  }
  ended_.notify_all();
}

bool FirstAttempt::wait_for(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return ended_.wait_for(lock, limit, [this] { return done_; });
}

bool spawn_watcher(std::function<void(FirstAttempt&)> watch,
                   std::chrono::milliseconds first_attempt_limit) {
  // Shared, because the detached thread may still use it after the wait here has timed out.
  auto first = std::make_shared<FirstAttempt>();
  if (!spawn_detached([first, watch = std::move(watch)] { watch(*first); })) return false;
  first->wait_for(first_attempt_limit);
  return true;
}

}  // namespace twl

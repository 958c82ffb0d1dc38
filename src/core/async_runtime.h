#pragma once
// The host's async runtime: a small worker pool for the asynchronous commands, detached tasks,
// and a bounded channel whose receiver can wait for the first item until a deadline.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace twl {

// How many tasks may wait for a worker: a caller that keeps asking while the workers are stuck
// gets a refusal rather than a queue that grows without end.
inline constexpr std::size_t default_max_queued_tasks = 64;

class AsyncRuntime {
 public:
  explicit AsyncRuntime(std::size_t workers = 4, std::size_t max_queued = default_max_queued_tasks);
  ~AsyncRuntime();  // stop()
  AsyncRuntime(const AsyncRuntime&) = delete;
  AsyncRuntime& operator=(const AsyncRuntime&) = delete;

  // Queues a task for a worker; false, and the task dropped, when `max_queued` tasks already
  // wait or the runtime is stopping. Exceptions thrown by a task are swallowed.
  bool spawn(std::function<void()> task);

  // Runs what is queued, then joins the workers. From the owner's thread; again does nothing.
  void stop();

 private:
  void work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  std::size_t max_queued_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

// A task on a thread of its own that nobody joins: for work that must not wait for a worker
// (racing lookups) or that never ends. Returns false when no thread could be created.
bool spawn_detached(std::function<void()> task);

// Said by a watcher that runs for ever once its first attempt is over, whatever came of it, so
// that its starter can wait for that and no longer.
class FirstAttempt {
 public:
  void end();
  // True when the attempt ended within `limit`.
  bool wait_for(std::chrono::milliseconds limit);

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
};

// Runs `watch` on a detached thread and waits up to `first_attempt_limit` for it to end its
// first attempt. False when no thread could be created.
bool spawn_watcher(std::function<void(FirstAttempt&)> watch,
                   std::chrono::milliseconds first_attempt_limit);

// An answer that several parties may give, of which only the first counts: `done` is called
// once, on the thread of the first offer.
template <class T>
class FirstOffer {
 public:
  explicit FirstOffer(std::function<void(T)> done) : done_(std::move(done)) {}

  // True when this offer was the first.
  bool offer(T value) {
    {
      std::lock_guard lock(mutex_);
      if (answered_) return false;
      answered_ = true;
    }
    settled_.notify_all();
    done_(std::move(value));
    return true;
  }

  // True when nothing was offered before the deadline.
  bool wait_until(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    return !settled_.wait_until(lock, deadline, [this] { return answered_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable settled_;
  bool answered_ = false;
  std::function<void(T)> done_;
};

// Offers `fallback` at the deadline unless an answer came first, from a thread of its own that
// ends as soon as there is an answer; offered at once when no thread can be made.
template <class T>
void offer_at_deadline(std::shared_ptr<FirstOffer<T>> first,
                       std::chrono::steady_clock::time_point deadline, T fallback) {
  auto watch = [first, deadline, fallback]() mutable {
    if (first->wait_until(deadline)) first->offer(std::move(fallback));
  };
  if (!spawn_detached(watch)) first->offer(std::move(fallback));
}

// Bounded multi-producer channel. Senders never block: a full or closed channel drops the item
// and says so, which is what a racer that lost wants.
template <class T>
class Channel {
 public:
  explicit Channel(std::size_t capacity) : capacity_(capacity == 0 ? 1 : capacity) {}

  static std::shared_ptr<Channel> make(std::size_t capacity) {
    return std::make_shared<Channel>(capacity);
  }

  bool try_send(T item) {
    {
      std::lock_guard lock(mutex_);
      if (closed_ || items_.size() >= capacity_) return false;
      items_.push_back(std::move(item));
    }
    ready_.notify_one();
    return true;
  }

  // Waits for the next item until the deadline; nothing when the deadline passes or the
  // channel is closed and empty.
  std::optional<T> receive_until(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    ready_.wait_until(lock, deadline, [&] { return !items_.empty() || closed_; });
    if (items_.empty()) return std::nullopt;
    T item = std::move(items_.front());
    items_.pop_front();
    return item;
  }

  void close() {
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
    }
    ready_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<T> items_;
  std::size_t capacity_;
  bool closed_ = false;
};

}  // namespace twl

#include "core/async_runtime.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <vector>

namespace twl {
namespace {

using namespace std::chrono_literals;

TEST(AsyncRuntime, RunsTasksInParallelAndSurvivesThrowingTasks) {
  // The rendezvous is a mutex and condition variable, not std::latch: GCC 12's atomic wait on
  // targets without futexes (mingw-w64) compares the value before it takes the lock, and the
  // notifier does not take that lock at all, so a waiter can miss its wake-up for good.
  std::mutex mutex;
  std::condition_variable changed;
  int arrived = 0;
  int met = 0;
  {
    AsyncRuntime runtime(2);
    runtime.spawn([] { throw 1; });
    // Each task waits for the other: both meet only when two workers run at once.
    for (int i = 0; i < 2; ++i)
      runtime.spawn([&] {
        std::unique_lock lock(mutex);
        ++arrived;
        changed.notify_all();
        if (changed.wait_for(lock, 10s, [&] { return arrived == 2; })) ++met;
      });
  }
  EXPECT_EQ(met, 2);
}

TEST(AsyncRuntime, StopRunsWhatIsQueuedThenRefusesNewTasks) {
  AsyncRuntime runtime(1);
  std::mutex mutex;
  std::condition_variable released;
  bool go = false;
  int ran = 0;
  // The one worker is held, so the next two tasks wait in the queue when stop() begins.
  runtime.spawn([&] {
    std::unique_lock lock(mutex);
    released.wait(lock, [&] { return go; });
  });
  for (int i = 0; i < 2; ++i) runtime.spawn([&] { ++ran; });
  {
    std::lock_guard lock(mutex);
    go = true;
  }
  released.notify_all();
  runtime.stop();
  EXPECT_EQ(ran, 2);
  EXPECT_FALSE(runtime.spawn([&] { ++ran; }));
  runtime.stop();  // again: nothing to do
  EXPECT_EQ(ran, 2);
}

TEST(Channel, FirstItemWinsAndLaterSendersAreDropped) {
  auto channel = Channel<int>::make(1);
  // Racers on threads of their own, each sending once the one before it has: the order is set
  // here, not by how soon the machine runs each thread.
  std::vector<std::shared_future<bool>> accepted;
  for (int racer = 1; racer <= 3; ++racer) {
    auto sent = std::make_shared<std::promise<bool>>();
    std::shared_future<bool> before =
        accepted.empty() ? std::shared_future<bool>{} : accepted.back();
    accepted.push_back(sent->get_future().share());
    ASSERT_TRUE(spawn_detached([channel, racer, before, sent] {
      if (before.valid()) before.wait();
      sent->set_value(channel->try_send(racer));
    }));
  }
  EXPECT_TRUE(accepted[0].get());
  EXPECT_FALSE(accepted[1].get());
  EXPECT_FALSE(accepted[2].get());
  EXPECT_EQ(channel->receive_until(std::chrono::steady_clock::now() + 5s), 1);
}

TEST(Channel, DeadlinePassesWithNothingAndCloseWakesTheReceiver) {
  auto channel = Channel<int>::make(2);
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(channel->receive_until(start + 30ms).has_value());
  EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);

  spawn_detached([channel] { channel->close(); });
  EXPECT_FALSE(channel->receive_until(std::chrono::steady_clock::now() + 10s).has_value());
  EXPECT_FALSE(channel->try_send(1));
}

TEST(Channel, IsBounded) {
  Channel<int> channel(2);
  EXPECT_TRUE(channel.try_send(1));
  EXPECT_TRUE(channel.try_send(2));
  EXPECT_FALSE(channel.try_send(3));
}

}  // namespace
}  // namespace twl

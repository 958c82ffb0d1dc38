#include "core/bounded_reads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace twl {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Reads of paths starting with "stuck" never end until released, like a share gone silent.
struct Files {
  std::mutex mutex;
  std::condition_variable changed;
  bool released = false;
  std::vector<std::string> read;
  std::optional<std::string> operator()(const std::string& path) {
    std::unique_lock lock(mutex);
    read.push_back(path);
    changed.notify_all();
    if (path.starts_with("stuck")) changed.wait(lock, [this] { return released; });
    return "bytes of " + path;
  }
  // The paths whose reads began, once `n` have (a loaded machine may start a read's thread after
  // its caller's deadline has passed).
  std::vector<std::string> once_begun(std::size_t n) {
    std::unique_lock lock(mutex);
    changed.wait_for(lock, 10s, [&] { return read.size() >= n; });
    return read;
  }
};

struct Answers {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::optional<std::string>> got;
  BoundedReads::Done add() {
    return [this](std::optional<std::string> bytes) {
      std::lock_guard lock(mutex);
      got.push_back(std::move(bytes));
      changed.notify_all();
    };
  }
  bool wait_for(std::size_t n) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, 10s, [&] { return got.size() >= n; });
  }
};

TEST(BoundedReads, StuckReadsDoNotPileUpAndEveryCallerHearsByItsDeadline) {
  auto files = std::make_shared<Files>();
  BoundedReads reads([files](const std::string& path) { return (*files)(path); }, 2);
  Answers answers;

  // Two stuck paths fill the reads in flight; asking one of them again joins its read.
  reads.read("stuck-a", Clock::now() + 50ms, answers.add());
  reads.read("stuck-b", Clock::now() + 50ms, answers.add());
  reads.read("stuck-a", Clock::now() + 50ms, answers.add());
  // A third path gets nothing at once rather than another thread that may hang too.
  reads.read("fine", Clock::now() + 10s, answers.add());
  ASSERT_TRUE(answers.wait_for(4));
  for (const auto& bytes : answers.got) EXPECT_EQ(bytes, std::nullopt);
  EXPECT_EQ(reads.in_flight(), 2u);
  auto begun = files->once_begun(2);
  std::sort(begun.begin(), begun.end());
  EXPECT_EQ(begun, (std::vector<std::string>{"stuck-a", "stuck-b"}));

  // When the share answers again, reads go on as before.
  {
    std::lock_guard lock(files->mutex);
    files->released = true;
    files->changed.notify_all();
  }
  for (int i = 0; i < 500 && reads.in_flight() > 0; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(reads.in_flight(), 0u);
  reads.read("fine", Clock::now() + 10s, answers.add());
  ASSERT_TRUE(answers.wait_for(5));
  EXPECT_EQ(answers.got.back(), "bytes of fine");
}

}  // namespace
}  // namespace twl

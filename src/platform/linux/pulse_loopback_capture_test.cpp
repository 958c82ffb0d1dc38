#include "platform/linux/pulse_loopback_capture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace twl {
namespace {

using namespace std::chrono_literals;

TEST(PulseLoopbackCapture, WithNoServerNothingIsCapturedAndStopEndsTheWaiting) {
  std::atomic<int> buffers{0};
  // Tries every 5 s, as in the program: stop() must not wait for the next attempt.
  PulseLoopbackCapture capture("unix:/nonexistent/twl-no-server");
  std::thread capturing(
      [&] { EXPECT_TRUE(capture.run([&](auto, std::size_t) { ++buffers; }, {}).ok()); });
  std::this_thread::sleep_for(200ms);
  capture.stop();
  capturing.join();
  EXPECT_EQ(buffers, 0);
}

}  // namespace
}  // namespace twl

// Under Wine the user notification listener does not exist: the island's call must answer
// nothing, quickly, from any thread, and leave the memory as it was; a real system's toasts are
// not reachable here.
#include "platform/windows/winrt/winrt_latest_toast.h"

#include <gtest/gtest.h>
#include <objbase.h>

#include <chrono>
#include <thread>

namespace twl {
namespace {

TEST(WinrtLatestToast, WithoutTheListenerAnswersNothingAndLeavesTheMemoryAlone) {
  NotificationMemory memory;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(fetch_latest_toast(memory, Language::Chinese), std::nullopt);
  // From a window thread's apartment too: the calls move to the multithreaded one.
  std::thread window_like([&] {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    EXPECT_EQ(fetch_latest_toast(memory, Language::Chinese), std::nullopt);
    CoUninitialize();
  });
  window_like.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  // No baseline was taken: the first identifier seen is still only the baseline.
  EXPECT_FALSE(memory.claim(3));
  EXPECT_TRUE(memory.claim(4));
}

}  // namespace
}  // namespace twl

/*
 * Checks the hand-over between two real processes: the parent takes the primary role, then starts
 * this executable again with a filter that runs only the disabled test, which plays the second
 * launch. The child's exit code carries the result of its own checks. The listener's callback
 * stores what arrived under a mutex, for the parent to compare.
 */
#include "platform/windows/single_instance.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <condition_variable>
#include <mutex>

#include "platform/windows/registry_autostart.h"

namespace twl {
namespace {

constexpr const wchar_t* test_app = L"app.tidewell.island.test";

// Not a test of its own: the second process that the test below starts (this same executable).
TEST(WindowsSingleInstanceSecondLaunch, DISABLED_HandsItsArgumentsOver) {
  WindowsSingleInstance instance(test_app);
  // Run without a living primary, this process would become the primary itself and fail here, so
  // the test stays disabled in normal runs.
  ASSERT_EQ(instance.role(), WindowsSingleInstance::Role::Secondary) << instance.error();
  Result<void> handed = instance.hand_over({{"--autostart", "\xe5\xb2\x9b"}, "C:\\work"});
  EXPECT_TRUE(handed.ok()) << describe(handed);
}

TEST(WindowsSingleInstance, ASecondProcessHandsOverAndExitsZero) {
  WindowsSingleInstance first(test_app);
  ASSERT_EQ(first.role(), WindowsSingleInstance::Role::Primary) << first.error();
  std::mutex mutex;
  std::condition_variable arrived;
  std::optional<HandOver> received;
  first.listen([&](const HandOver& handover) {
    std::lock_guard lock(mutex);
    received = handover;
    arrived.notify_all();
  });

  // A peer that connects and says nothing is dropped at its deadline: the launch still gets in.
  HANDLE silent = INVALID_HANDLE_VALUE;
  // The pipe is made on the listener's thread and may not exist yet, so opening is tried up to 50
  // times, 20 ms apart.
  for (int i = 0; i < 50 && silent == INVALID_HANDLE_VALUE; ++i, Sleep(20)) {
    silent = CreateFileW(first.pipe_name().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  }
  ASSERT_NE(silent, INVALID_HANDLE_VALUE);

  std::wstring command = L"\"" + own_executable_path() +
                         L"\" --gtest_also_run_disabled_tests"
                         L" --gtest_filter=WindowsSingleInstanceSecondLaunch.*";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  BOOL started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                nullptr, &startup, &process);
  ASSERT_TRUE(started);
  // The silent peer can hold the only pipe instance for 2 s, which leaves the child about 3 s of
  // its 5 s; the 30 s here only stop a hang.
  ASSERT_EQ(WaitForSingleObject(process.hProcess, 30000), WAIT_OBJECT_0);
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // Held open until the child has ended, so that the listener's deadline, not a closed pipe, is
  // what lets the child in.
  CloseHandle(silent);
  EXPECT_EQ(status, 0u);

  std::unique_lock lock(mutex);
  ASSERT_TRUE(
      arrived.wait_for(lock, std::chrono::seconds(5), [&] { return received.has_value(); }));
  EXPECT_EQ(*received, (HandOver{{"--autostart", "\xe5\xb2\x9b"}, "C:\\work"}));
}

}  // namespace
}  // namespace twl

// Under Wine the system has none of these runtime classes: what is checked here is that every
// answer is the failure answer, comes back within one bounded wait, and leaves the program
// running, from a worker thread and from a window thread (single-threaded apartment) alike.
#include "platform/windows/winrt/winrt_media_sessions.h"

#include <gtest/gtest.h>
#include <objbase.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/windows/com/com_ptr.h"
#include "platform/windows/winrt/abi_media_control.h"
#include "platform/windows/winrt/abi_notifications.h"
#include "platform/windows/winrt/activation.h"
#include "platform/windows/winrt/async_wait.h"

namespace twl {
namespace {

using std::chrono::steady_clock;

TEST(WinrtActivation, ClassesMissingUnderWineFailWithoutCrashing) {
  struct Case {
    const char* name;
    GUID statics;
  } cases[] = {
      {abi::session_manager_class, abi::SessionManagerStatics::iid},
      {abi::notification_listener_class, abi::NotificationListenerStatics::iid},
      {abi::known_notification_bindings_class, abi::KnownNotificationBindingsStatics::iid},
  };
  for (const auto& c : cases) {
    in_multithreaded_apartment([&] {
      ComPtr<IUnknown> factory;
      HRESULT result = activation_factory(c.name, c.statics, factory.put_void());
      std::printf("activation of %s: 0x%08lX\n", c.name, static_cast<unsigned long>(result));
      if (SUCCEEDED(result)) {
        EXPECT_TRUE(factory) << c.name;  // a real system: nothing more to check here
      } else {
        EXPECT_FALSE(factory) << c.name;
      }
    });
  }
}

void expect_failure_answers_quickly() {
  auto sessions = make_winrt_media_sessions();
  const auto start = steady_clock::now();
  EXPECT_TRUE(sessions->list().empty());
  // A handle of no session, as after the player went away.
  EXPECT_FALSE(sessions->is_playing("0\ncloudmusic.exe"));
  auto properties = sessions->properties("0\ncloudmusic.exe");
  ASSERT_TRUE(properties.ok());
  EXPECT_EQ(properties->title, "");
  EXPECT_FALSE(sessions->thumbnail("0\ncloudmusic.exe").has_value());
  EXPECT_FALSE(sessions->thumbnail("not a handle").has_value());
  sessions->send("0\ncloudmusic.exe", MediaControl::PlayPause);
  // Each call is at most one bounded wait when the system has no answer.
  EXPECT_LT(steady_clock::now() - start, winrt_wait_limit * 2);
}

TEST(WinrtMediaSessions, WithoutTheSystemsClassesEveryAnswerIsTheFailureAnswer) {
  expect_failure_answers_quickly();
}

TEST(WinrtMediaSessions, CalledFromAWindowThreadTheCallsStillRun) {
  std::thread window_thread([] {
    ASSERT_HRESULT_SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    expect_failure_answers_quickly();
    CoUninitialize();
  });
  window_thread.join();
}

}  // namespace
}  // namespace twl

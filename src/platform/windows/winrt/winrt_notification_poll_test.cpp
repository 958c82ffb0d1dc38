// One poll of the user notification listener on stand-ins (the real listener does not exist
// under Wine): which toast is taken, what is read of it, what a failure at each step leaves, and
// that every reference taken is given back.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/windows/winrt/generic_type_ids.h"
#include "platform/windows/winrt/stand_ins_for_tests.h"
#include "platform/windows/winrt/winrt_notification_monitor.h"

namespace twl {
namespace {

using namespace stand_ins;

struct FakeText : FakeBase {
  std::optional<std::string> text;
};
constexpr abi::AdaptiveNotificationTextVtbl text_table = {
    fake_inspectable,
    [](void* self, HSTRING* out) { return text_out(static_cast<FakeText*>(self)->text, out); }};

struct FakeDisplayInfo : FakeBase {
  std::optional<std::string> name;
};
constexpr abi::AppDisplayInfoVtbl display_table = {
    fake_inspectable, [](void* self, HSTRING* out) {
      return text_out(static_cast<FakeDisplayInfo*>(self)->name, out);
    }};

struct FakeAppInfo : FakeBase {
  std::optional<std::string> aumid;
  FakeDisplayInfo* display = nullptr;
};
constexpr abi::AppInfoVtbl app_table = {
    fake_inspectable, nullptr,
    [](void* self, HSTRING* out) { return text_out(static_cast<FakeAppInfo*>(self)->aumid, out); },
    [](void* self, abi::AppDisplayInfo** out) {
      return hand_out(static_cast<FakeAppInfo*>(self)->display, out);
    }};

struct FakeBinding : FakeBase {
  FakeList* texts = nullptr;
};
constexpr abi::NotificationBindingVtbl binding_table = {
    fake_inspectable,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    [](void* self, abi::VectorView<abi::AdaptiveNotificationText*>** out) {
      return hand_out(static_cast<FakeBinding*>(self)->texts, out);
    }};

struct FakeVisual : FakeBase {
  FakeBinding* toast_generic = nullptr;
};
constexpr abi::NotificationVisualVtbl visual_table = {
    fake_inspectable, nullptr, nullptr, nullptr,
    [](void* self, HSTRING name, abi::NotificationBinding** out) {
      UINT32 length = 0;
      const wchar_t* buffer = WindowsGetStringRawBuffer(name, &length);
      std::wstring_view asked(buffer, length);
      // The system answers no binding, and success, for a template the toast does not have.
      FakeBinding* binding = static_cast<FakeVisual*>(self)->toast_generic;
      if (asked != L"ToastGeneric" || !binding) {
        *out = nullptr;
        return S_OK;
      }
      return hand_out(binding, out);
    }};

struct FakeNotification : FakeBase {
  FakeVisual* visual = nullptr;
};
constexpr abi::NotificationVtbl notification_table = {
    fake_inspectable, nullptr, nullptr, [](void* self, abi::NotificationVisual** out) {
      return hand_out(static_cast<FakeNotification*>(self)->visual, out);
    }};

struct FakeToast : FakeBase {
  std::optional<UINT32> id;
  FakeAppInfo* app = nullptr;
  FakeNotification* notification = nullptr;
};
constexpr abi::UserNotificationVtbl toast_table = {
    fake_inspectable,
    [](void* self, abi::Notification** out) {
      return hand_out(static_cast<FakeToast*>(self)->notification, out);
    },
    [](void* self, abi::AppInfo** out) {
      return hand_out(static_cast<FakeToast*>(self)->app, out);
    },
    [](void* self, UINT32* out) {
      auto& id = static_cast<FakeToast*>(self)->id;
      *out = id.value_or(0);
      return id ? S_OK : E_FAIL;
    }};

struct FakeListener : FakeBase {
  FakeOperation* operation = nullptr;  // nothing: the fetch is refused
  int access_requests = 0;
  UINT32 kinds = 0;
};
constexpr abi::NotificationListenerVtbl listener_table = {
    fake_inspectable,
    [](void* self, IInspectable** out) {
      ++static_cast<FakeListener*>(self)->access_requests;
      *out = nullptr;
      return E_ACCESSDENIED;
    },
    nullptr,
    nullptr,
    nullptr,
    [](void* self, UINT32 kinds,
       abi::AsyncOperation<abi::VectorView<abi::UserNotification*>*>** out) {
      auto* listener = static_cast<FakeListener*>(self);
      listener->kinds = kinds;
      if (!listener->operation) {
        *out = nullptr;
        return E_ACCESSDENIED;
      }
      return hand_out(listener->operation, out);
    }};

struct ToastSpec {
  std::optional<UINT32> id;
  std::optional<std::string> app_name;
  std::optional<std::string> aumid;
  bool has_app = true;
  // Nothing: no "ToastGeneric" binding. An element of nothing: a text that cannot be read.
  std::optional<std::vector<std::optional<std::string>>> texts;
};

class ToastScene : public Scene {
 public:
  FakeToast& toast(const ToastSpec& spec) {
    auto& toast = make<FakeToast>(&toast_table);
    toast.id = spec.id;
    if (spec.has_app) {
      toast.app = &make<FakeAppInfo>(&app_table);
      toast.app->aumid = spec.aumid;
      toast.app->display = &make<FakeDisplayInfo>(&display_table);
      toast.app->display->name = spec.app_name;
    }
    toast.notification = &make<FakeNotification>(&notification_table);
    toast.notification->visual = &make<FakeVisual>(&visual_table);
    if (spec.texts) {
      auto& binding = make<FakeBinding>(&binding_table);
      binding.texts = &list({}, generic_type_ids::notification_text_list());
      for (const auto& text : *spec.texts) {
        auto& element = make<FakeText>(&text_table);
        element.text = text;
        binding.texts->items.push_back(&element);
      }
      toast.notification->visual->toast_generic = &binding;
    }
    return toast;
  }

  FakeOperation& fetch_of(const std::vector<ToastSpec>& specs) {
    std::vector<FakeBase*> toasts;
    for (const auto& spec : specs) toasts.push_back(&toast(spec));
    return operation(&list(std::move(toasts), generic_type_ids::notification_list()),
                     generic_type_ids::notification_list_operation());
  }
};

ToastPoll poll(FakeListener& listener, NotificationStore& store, std::uint32_t& newest_seen) {
  return poll_listener(reinterpret_cast<abi::NotificationListener*>(&listener), store, newest_seen);
}

const std::vector<std::optional<std::string>> three_texts = {"A", "B", "C"};

TEST(WinrtNotificationPoll, TakesTheNewestToastOnceWithWhatCanBeRead) {
  ToastScene scene;
  auto& listener = scene.make<FakeListener>(&listener_table);
  NotificationStore store;
  std::uint32_t newest_seen = 0;

  // Ids out of order, one unreadable: the largest readable one is taken, read whole.
  listener.operation = &scene.fetch_of({
      {5, "Old", "old.app", true, std::vector<std::optional<std::string>>{"old"}},
      {7, "邮件", "mail.app", true, three_texts},
      {std::nullopt, "Broken", "broken.app", true, three_texts},
      {6, "Other", "other.app", true, three_texts},
  });
  EXPECT_EQ(poll(listener, store, newest_seen), ToastPoll::polled);
  EXPECT_EQ(listener.kinds, abi::notification_kinds_toast);
  EXPECT_EQ(newest_seen, 7u);
  auto items = store.items();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].app_name, "邮件");
  EXPECT_EQ(items[0].aumid, "mail.app");
  EXPECT_EQ(items[0].texts, (std::vector<std::string>{"A", "B", "C"}));

  // The same toasts again: nothing new.
  EXPECT_EQ(poll(listener, store, newest_seen), ToastPoll::polled);
  EXPECT_EQ(store.items().size(), 1u);

  // A newer toast with nothing readable but its id: looked at all the same, with no texts, no
  // application, so that it yields no record and is never read again.
  listener.operation = &scene.fetch_of({{7, "邮件", "mail.app", true, three_texts},
                                        {8, std::nullopt, std::nullopt, false, std::nullopt}});
  EXPECT_EQ(poll(listener, store, newest_seen), ToastPoll::polled);
  EXPECT_EQ(newest_seen, 8u);
  items = store.items();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].app_name, std::nullopt);
  EXPECT_EQ(items[1].aumid, std::nullopt);
  EXPECT_TRUE(items[1].texts.empty());

  // Unreadable texts are skipped; a display name that cannot be read is unknown.
  listener.operation = &scene.fetch_of(
      {{9, std::nullopt, "chat.app", true,
        std::vector<std::optional<std::string>>{std::nullopt, "title", std::nullopt, "body"}}});
  EXPECT_EQ(poll(listener, store, newest_seen), ToastPoll::polled);
  items = store.items();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[2].app_name, std::nullopt);
  EXPECT_EQ(items[2].aumid, "chat.app");
  EXPECT_EQ(items[2].texts, (std::vector<std::string>{"title", "body"}));

  // The access request is made at every poll, and never waited for.
  EXPECT_EQ(listener.access_requests, 4);
  scene.expect_references_given_back();
}

TEST(WinrtNotificationPoll, ARefusedOrMistypedFetchAddsNothing) {
  ToastScene scene;
  auto& listener = scene.make<FakeListener>(&listener_table);
  NotificationStore store;
  std::uint32_t newest_seen = 3;

  listener.operation = nullptr;
  EXPECT_EQ(poll(listener, store, newest_seen), ToastPoll::refused);

  // Results that are not the list of toasts they would be read as are never read.
  auto& mistyped = scene.fetch_of({{9, "App", "app", true, three_texts}});
  mistyped.interfaces.clear();
  listener.operation = &mistyped;
  EXPECT_EQ(poll(listener, store, newest_seen), ToastPoll::refused);

  // An empty store leaves everything as it was.
  listener.operation = &scene.fetch_of({});
  EXPECT_EQ(poll(listener, store, newest_seen), ToastPoll::polled);

  EXPECT_EQ(newest_seen, 3u);
  EXPECT_TRUE(store.items().empty());
  scene.expect_references_given_back();
}

// The store fed by polls and the island's calls together: the toasts present at the first look
// are never shown, a later one is, once.
TEST(WinrtNotificationPoll, FeedsTheIslandsRule) {
  ToastScene scene;
  auto& listener = scene.make<FakeListener>(&listener_table);
  NotificationListener island;
  std::uint32_t newest_seen = 0;

  listener.operation = &scene.fetch_of({{4, "Mail", "mail.app", true, three_texts}});
  poll(listener, island.store, newest_seen);
  EXPECT_EQ(fetch_latest_notification(island.memory, island.store.items()), std::nullopt);

  listener.operation = &scene.fetch_of(
      {{4, "Mail", "mail.app", true, three_texts},
       {5, "Chat", "chat.app", true, std::vector<std::optional<std::string>>{"Hi"}}});
  poll(listener, island.store, newest_seen);
  EXPECT_EQ(fetch_latest_notification(island.memory, island.store.items()),
            (NotificationRecord{"Chat", "Hi", "", "chat.app"}));
  EXPECT_EQ(fetch_latest_notification(island.memory, island.store.items()), std::nullopt);
  scene.expect_references_given_back();
}

}  // namespace
}  // namespace twl

// The island's call on stand-ins for the user notification listener (the real one does not
// exist under Wine): which toast is answered, what is read of it and when, what a failure at each
// step gives, and that every reference taken is given back.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/windows/winrt/generic_type_ids.h"
#include "platform/windows/winrt/winrt_latest_toast.h"
#include "support/windows/winrt_stand_ins.h"

namespace twl {
namespace {

using namespace test_support;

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
  int reads = 0;  // of anything but the identifier
};
constexpr abi::UserNotificationVtbl toast_table = {fake_inspectable,
                                                   [](void* self, abi::Notification** out) {
                                                     auto* toast = static_cast<FakeToast*>(self);
                                                     ++toast->reads;
                                                     return hand_out(toast->notification, out);
                                                   },
                                                   [](void* self, abi::AppInfo** out) {
                                                     auto* toast = static_cast<FakeToast*>(self);
                                                     ++toast->reads;
                                                     return hand_out(toast->app, out);
                                                   },
                                                   [](void* self, UINT32* out) {
                                                     auto& id = static_cast<FakeToast*>(self)->id;
                                                     *out = id.value_or(0);
                                                     return id ? S_OK : E_FAIL;
                                                   }};

struct FakeListener : FakeBase {
  FakeOperation* operation = nullptr;  // nothing: the fetch is refused
  std::optional<INT32> access_status;  // nothing: the status cannot be read
  int access_requests = 0;
  int fetches = 0;
  UINT32 kinds = 0;
};
constexpr abi::NotificationListenerVtbl listener_table = {
    fake_inspectable,
    [](void* self, IInspectable** out) {
      ++static_cast<FakeListener*>(self)->access_requests;
      *out = nullptr;
      return E_ACCESSDENIED;
    },
    [](void* self, INT32* out) {
      auto& status = static_cast<FakeListener*>(self)->access_status;
      *out = status.value_or(0);
      return status ? S_OK : E_FAIL;
    },
    nullptr,
    nullptr,
    [](void* self, UINT32 kinds,
       abi::AsyncOperation<abi::VectorView<abi::UserNotification*>*>** out) {
      auto* listener = static_cast<FakeListener*>(self);
      ++listener->fetches;
      listener->kinds = kinds;
      if (!listener->operation) {
        *out = nullptr;
        return E_ACCESSDENIED;
      }
      return hand_out(listener->operation, out);
    }};

struct FakeListenerStatics : FakeBase {
  FakeListener* current = nullptr;  // nothing: the listener cannot be had
  int asked = 0;
};
constexpr abi::NotificationListenerStaticsVtbl statics_table = {
    fake_inspectable, [](void* self, abi::NotificationListener** out) {
      auto* statics = static_cast<FakeListenerStatics*>(self);
      ++statics->asked;
      return hand_out(statics->current, out);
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

  // The listing of `specs` as the fetch completes with it; `listed` holds its toasts.
  FakeOperation& fetch_of(const std::vector<ToastSpec>& specs) {
    listed.clear();
    std::vector<FakeBase*> toasts;
    for (const auto& spec : specs) {
      listed.push_back(&toast(spec));
      toasts.push_back(listed.back());
    }
    return operation(&list(std::move(toasts), generic_type_ids::notification_list()),
                     generic_type_ids::notification_list_operation());
  }

  std::vector<FakeToast*> listed;
};

using Texts = std::vector<std::optional<std::string>>;
const Texts three_texts = {"A", "B", "C"};

ToastSpec toast_of(UINT32 id, const char* app, Texts texts) {
  return {id, app, std::string(app) + ".app", true, std::move(texts)};
}

// The island's memory and the system's store, behind the listener's statics.
class Island {
 public:
  Island() { statics_.current = &listener_; }

  // One call with `store` as the toasts the system holds at that moment.
  std::optional<NotificationRecord> call(const std::vector<ToastSpec>& store) {
    listener_.operation = &scene_.fetch_of(store);
    return call_as_is();
  }
  std::optional<NotificationRecord> call_as_is() {
    return fetch_latest_toast(reinterpret_cast<abi::NotificationListenerStatics*>(&statics_),
                              memory_, Language::Chinese);
  }

  ToastScene& scene() { return scene_; }
  FakeListenerStatics& statics() { return statics_; }
  FakeListener& listener() { return listener_; }

 private:
  ToastScene scene_;
  FakeListenerStatics& statics_ = scene_.make<FakeListenerStatics>(&statics_table);
  FakeListener& listener_ = scene_.make<FakeListener>(&listener_table);
  NotificationMemory memory_;
};

TEST(WinrtLatestToast, AnswersOnlyTheNewestToastOnceReadingNothingElse) {
  Island island;
  auto& listed = island.scene().listed;

  // Present at the first look, in any order, one of them with no readable id: none is shown,
  // nor read beyond its id.
  EXPECT_EQ(island.call({toast_of(5, "Old", {"old"}),
                         toast_of(7, "邮件", three_texts),
                         {std::nullopt, "Broken", "broken.app", true, three_texts},
                         toast_of(6, "Other", three_texts)}),
            std::nullopt);
  EXPECT_EQ(island.listener().kinds, abi::notification_kinds_toast);
  for (const FakeToast* toast : listed) EXPECT_EQ(toast->reads, 0);
  EXPECT_EQ(island.call({toast_of(7, "邮件", three_texts)}), std::nullopt);

  // Two toasts between two calls: the newer alone is read and shown, once.
  EXPECT_EQ(island.call({toast_of(7, "邮件", three_texts), toast_of(9, "邮件", three_texts),
                         toast_of(8, "Chat", {"Hi"})}),
            (NotificationRecord{"邮件", "A", "B C", "邮件.app"}));
  EXPECT_EQ(listed[0]->reads, 0);
  EXPECT_GT(listed[1]->reads, 0);
  EXPECT_EQ(listed[2]->reads, 0);
  EXPECT_EQ(island.call({toast_of(9, "邮件", three_texts), toast_of(8, "Chat", {"Hi"})}),
            std::nullopt);
  for (const FakeToast* toast : listed) EXPECT_EQ(toast->reads, 0);

  // Every call gets the listener afresh and starts its access request, and nothing else touches
  // them: there are as many of each as calls.
  EXPECT_EQ(island.statics().asked, 4);
  EXPECT_EQ(island.listener().access_requests, 4);
  EXPECT_EQ(island.listener().fetches, 4);
  island.scene().expect_references_given_back();
}

TEST(WinrtLatestToast, AToastDismissedBeforeTheNextCallIsNeverShown) {
  Island island;
  // The store empty at the first call, then one toast: the first call that sees it takes it
  // as the baseline.
  EXPECT_EQ(island.call({}), std::nullopt);
  EXPECT_EQ(island.call({toast_of(3, "Mail", {"first"})}), std::nullopt);
  // Toast 4 came and was dismissed between two calls: the system no longer holds it.
  EXPECT_EQ(island.call({toast_of(3, "Mail", {"first"})}), std::nullopt);
  EXPECT_EQ(island.call({toast_of(3, "Mail", {"first"}), toast_of(5, "Chat", {"later"})}),
            (NotificationRecord{"Chat", "later", "", "Chat.app"}));
  // Dismissing the newest leaves an older one newest: it was never new, never shown.
  EXPECT_EQ(island.call({toast_of(3, "Mail", {"first"})}), std::nullopt);
  island.scene().expect_references_given_back();
}

TEST(WinrtLatestToast, RecordsFromWhatCanBeRead) {
  struct Case {
    const char* what;
    ToastSpec toast;
    std::optional<NotificationRecord> answer;
  };
  const std::vector<Case> cases = {
      {"three texts", toast_of(0, "Mail", three_texts),
       NotificationRecord{"Mail", "A", "B C", "Mail.app"}},
      {"one text", toast_of(0, "Mail", {"A"}), NotificationRecord{"Mail", "A", "", "Mail.app"}},
      {"unreadable texts skipped, no display name",
       {0, std::nullopt, "chat.app", true, Texts{std::nullopt, "title", std::nullopt, "body"}},
       NotificationRecord{"系统通知", "title", "body", "chat.app"}},
      {"no application information",
       {0, std::nullopt, std::nullopt, false, Texts{"Hi"}},
       NotificationRecord{"系统通知", "Hi", "", ""}},
      {"no ToastGeneric binding", {0, "Mail", "mail.app", true, std::nullopt}, std::nullopt},
      {"no readable text", toast_of(0, "Mail", {std::nullopt}), std::nullopt},
      {"the chat client's", toast_of(0, "Chat", {"Hi", "from WeChat"}), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Island island;
    EXPECT_EQ(island.call({toast_of(1, "Base", {"base"})}), std::nullopt);
    ToastSpec toast = c.toast;
    toast.id = 2;
    EXPECT_EQ(island.call({toast}), c.answer);
    // Looked at once whatever it gave: never answered later.
    EXPECT_EQ(island.call({toast}), std::nullopt);
    EXPECT_EQ(island.scene().listed[0]->reads, 0);
    island.scene().expect_references_given_back();
  }
}

TEST(WinrtLatestToast, FailuresAnswerNothingAndLeaveTheMemoryAlone) {
  Island island;
  // The listener cannot be had.
  island.statics().current = nullptr;
  EXPECT_EQ(island.call({toast_of(4, "Mail", three_texts)}), std::nullopt);
  EXPECT_EQ(island.listener().access_requests, 0);
  island.statics().current = &island.listener();

  // Access not granted: the fetch is refused, at every call.
  island.listener().operation = nullptr;
  EXPECT_EQ(island.call_as_is(), std::nullopt);
  EXPECT_EQ(island.call_as_is(), std::nullopt);

  // Results that are not the list of toasts they would be read as are never read.
  auto& mistyped = island.scene().fetch_of({toast_of(4, "Mail", three_texts)});
  mistyped.interfaces.clear();
  island.listener().operation = &mistyped;
  EXPECT_EQ(island.call_as_is(), std::nullopt);

  // A fetch that fails while it runs.
  auto& failing = island.scene().fetch_of({toast_of(4, "Mail", three_texts)});
  failing.info.status = AsyncStatus::Error;
  failing.info.error = E_ACCESSDENIED;
  island.listener().operation = &failing;
  EXPECT_EQ(island.call_as_is(), std::nullopt);

  // An empty store.
  EXPECT_EQ(island.call({}), std::nullopt);

  // None of these set the baseline: the first toast seen now becomes it, the next is shown.
  EXPECT_EQ(island.call({toast_of(4, "Mail", three_texts)}), std::nullopt);
  EXPECT_EQ(island.call({toast_of(4, "Mail", three_texts), toast_of(5, "Chat", {"Hi"})}),
            (NotificationRecord{"Chat", "Hi", "", "Chat.app"}));
  EXPECT_EQ(island.listener().access_requests, 7);
  island.scene().expect_references_given_back();
}

TEST(WinrtLatestToast, AccessAsTheUsersChoiceHasIt) {
  struct Case {
    const char* name;
    bool listener;
    std::optional<INT32> status;
    NotificationAccess expected;
  };
  const std::vector<Case> cases = {
      {"allowed", true, 1, NotificationAccess::allowed},
      {"denied (the switch is off, or the request was refused)", true, 2,
       NotificationAccess::refused},
      {"not chosen yet", true, 0, NotificationAccess::unknown},
      {"a status this program does not know", true, 7, NotificationAccess::unknown},
      {"the status cannot be read", true, std::nullopt, NotificationAccess::unknown},
      {"no listener", false, 1, NotificationAccess::unknown},
  };
  for (const Case& c : cases) {
    Island island;
    island.listener().access_status = c.status;
    if (!c.listener) island.statics().current = nullptr;
    EXPECT_EQ(toast_access(reinterpret_cast<abi::NotificationListenerStatics*>(&island.statics())),
              c.expected)
        << c.name;
    EXPECT_EQ(island.listener().access_requests, 0) << "asking never requests: " << c.name;
    island.scene().expect_references_given_back();
  }
}

}  // namespace
}  // namespace twl

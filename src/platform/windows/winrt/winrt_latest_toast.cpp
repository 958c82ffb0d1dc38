/*
 * Reads the newest toast from the system's notification listener and turns it into a record, and
 * reports whether the listener may be used. The overloads without a statics pointer enter the
 * multithreaded apartment, get the listener's statics and pass them to the overloads that do the
 * work. A fetch lists the toasts, finds the highest id, claims it in the caller's memory and only
 * then reads the app and texts. Failures before the claim leave that memory untouched.
 */
#include "platform/windows/winrt/winrt_latest_toast.h"

#include "platform/windows/com/com_ptr.h"
#include "platform/windows/winrt/abi_notifications.h"
#include "platform/windows/winrt/activation.h"
#include "platform/windows/winrt/async_wait.h"
#include "platform/windows/winrt/generic_type_ids.h"
#include "platform/windows/winrt/hstring.h"

namespace twl {
namespace {

constexpr const char* toast_generic_fallback = "ToastGeneric";

Hstring toast_generic_name() {
  ComPtr<abi::KnownNotificationBindingsStatics> statics;
  Hstring name;
  // An empty name is a null handle, so it takes the fallback just as a failed call does.
  if (SUCCEEDED(activation_factory(abi::known_notification_bindings_class,
                                   abi::KnownNotificationBindingsStatics::iid,
                                   statics.put_void())) &&
      SUCCEEDED(statics->vtbl->get_ToastGeneric(statics.get(), name.put())) && name.get())
    return name;
  return Hstring::from_utf8(toast_generic_fallback);
}

// Fills in what it can get: a failed call leaves its field as it was and is not reported.
void read_app(abi::UserNotification* toast, NotificationItem& item) {
  ComPtr<abi::AppInfo> app;
  if (FAILED(toast->vtbl->get_AppInfo(toast, app.put())) || !app) return;
  ComPtr<abi::AppDisplayInfo> display;
  Hstring text;
  if (SUCCEEDED(app->vtbl->get_DisplayInfo(app.get(), display.put())) && display &&
      SUCCEEDED(display->vtbl->get_DisplayName(display.get(), text.put())))
    item.app_name = text.utf8();
  // Tried even when the display name failed. Reusing `text` is fine because put() drops the old
  // string and app_name holds its own UTF-8 copy.
  if (SUCCEEDED(app->vtbl->get_AppUserModelId(app.get(), text.put()))) item.aumid = text.utf8();
}

// The texts of the toast's "ToastGeneric" binding in order; none when it has no such binding.
void read_texts(abi::UserNotification* toast, NotificationItem& item) {
  ComPtr<abi::Notification> notification;
  ComPtr<abi::NotificationVisual> visual;
  ComPtr<abi::NotificationBinding> binding;
  ComPtr<abi::VectorView<abi::AdaptiveNotificationText*>> texts;
  Hstring template_name = toast_generic_name();
  // Each call needs the object from the one before, so the chain stops at the first failure or
  // null. The last check also rejects a null list, before its table is used.
  if (FAILED(toast->vtbl->get_Notification(toast, notification.put())) || !notification ||
      FAILED(notification->vtbl->get_Visual(notification.get(), visual.put())) || !visual ||
      FAILED(visual->vtbl->GetBinding(visual.get(), template_name.get(), binding.put())) ||
      !binding || FAILED(binding->vtbl->GetTextElements(binding.get(), texts.put())) ||
      !answers_interface(texts.get(), generic_type_ids::notification_text_list()))
    return;
  // The size is never asked for: GetAt fails past the last element, and that ends the loop.
  for (UINT32 i = 0;; ++i) {
    ComPtr<abi::AdaptiveNotificationText> element;
    if (FAILED(texts->vtbl->GetAt(texts.get(), i, element.put())) || !element) break;
    Hstring text;
    // An element whose text can't be read is skipped, and the later ones keep their order.
    if (SUCCEEDED(element->vtbl->get_Text(element.get(), text.put())))
      item.texts.push_back(text.utf8());
  }
}

}  // namespace

std::optional<NotificationRecord> fetch_latest_toast(NotificationMemory& memory,
                                                     Language language) {
  std::optional<NotificationRecord> record;
  // Capturing by reference works because the call returns only after the work has ended, even when
  // it ran on another thread. If no apartment could be joined, the work is not run and the record
  // stays empty.
  in_multithreaded_apartment([&] {
    ComPtr<abi::NotificationListenerStatics> statics;
    if (SUCCEEDED(activation_factory(abi::notification_listener_class,
                                     abi::NotificationListenerStatics::iid, statics.put_void())))
      record = fetch_latest_toast(statics.get(), memory, language);
  });
  return record;
}

NotificationAccess toast_access() {
  // Stays unknown when the work does not run or the listener class can't be reached.
  NotificationAccess access = NotificationAccess::unknown;
  in_multithreaded_apartment([&] {
    ComPtr<abi::NotificationListenerStatics> statics;
    if (SUCCEEDED(activation_factory(abi::notification_listener_class,
                                     abi::NotificationListenerStatics::iid, statics.put_void())))
      access = toast_access(statics.get());
  });
  return access;
}

NotificationAccess toast_access(abi::NotificationListenerStatics* statics) {
  ComPtr<abi::NotificationListener> listener;
  if (FAILED(statics->vtbl->get_Current(statics, listener.put())) || !listener)
    return NotificationAccess::unknown;
  INT32 status = 0;
  if (FAILED(listener->vtbl->GetAccessStatus(listener.get(), &status)))
    return NotificationAccess::unknown;
  constexpr INT32 allowed = 1, denied = 2;
  if (status == allowed) return NotificationAccess::allowed;
  // A status other than these two, such as a choice not yet made, is reported as unknown, not as
  // refused.
  return status == denied ? NotificationAccess::refused : NotificationAccess::unknown;
}

std::optional<NotificationRecord> fetch_latest_toast(abi::NotificationListenerStatics* statics,
                                                     NotificationMemory& memory,
                                                     Language language) {
  ComPtr<abi::NotificationListener> listener;
  if (FAILED(statics->vtbl->get_Current(statics, listener.put())) || !listener) return std::nullopt;

  // Never waited for: the system answers from the user's privacy choice.
  {
    // Holds the returned operation just long enough to release it; whether the request succeeded
    // does not change what follows.
    ComPtr<IInspectable> request;
    listener->vtbl->RequestAccessAsync(listener.get(), request.put());
  }

  ComPtr<abi::AsyncOperation<abi::VectorView<abi::UserNotification*>*>> operation;
  ComPtr<abi::VectorView<abi::UserNotification*>> toasts;
  // The order matters: the operation must be complete and of the expected type before GetResults,
  // and the list's own type is checked before GetAt is called through it.
  if (FAILED(listener->vtbl->GetNotificationsAsync(listener.get(), abi::notification_kinds_toast,
                                                   operation.put())) ||
      FAILED(
          wait_for_operation(operation.get(), generic_type_ids::notification_list_operation())) ||
      FAILED(operation->vtbl->GetResults(operation.get(), toasts.put())) ||
      !answers_interface(toasts.get(), generic_type_ids::notification_list()))
    return std::nullopt;

  // Only the identifiers of all; the rest of the newest alone, and only when it is new.
  UINT32 newest_index = 0;
  std::uint32_t newest_id = 0;
  // With ids 5, 9 and 7 this ends with id 9 at index 1. An empty list leaves the id at 0, and that
  // is what is claimed.
  for (UINT32 i = 0;; ++i) {
    ComPtr<abi::UserNotification> toast;
    if (FAILED(toasts->vtbl->GetAt(toasts.get(), i, toast.put())) || !toast) break;
    UINT32 id = 0;
    // Skips this toast alone; a failed GetAt above ends the whole scan instead.
    if (FAILED(toast->vtbl->get_Id(toast.get(), &id))) continue;
    if (id > newest_id) {
      newest_id = id;
      newest_index = i;
    }
  }
  // Claimed before it is read: one that then yields no record counts as reported all the same.
  if (!memory.claim(newest_id)) return std::nullopt;

  // Fetched again by its index, since the scan let go of each toast as it went.
  ComPtr<abi::UserNotification> newest;
  if (FAILED(toasts->vtbl->GetAt(toasts.get(), newest_index, newest.put())) || !newest)
    return std::nullopt;
  // Both readers may leave gaps, so the item can reach notification_record without an app name or
  // texts.
  NotificationItem item;
  item.id = newest_id;
  read_app(newest.get(), item);
  read_texts(newest.get(), item);
  return notification_record(item, language);
}

}  // namespace twl

/*
 * Gives the function tables for reading the notifications that other programs have shown. The
 * statics lead to the listener, which reports whether access is granted and lists the current
 * notifications through an asynchronous operation. Each entry then branches: its application
 * information gives an identifier and a display name, while its content is reached through the
 * visual, the binding for a named template and that binding's text elements. Methods are called by
 * position, so unused slots must stay where they are, and each interface pointer obtained on the
 * way is a reference for the caller to release.
 */
#pragma once
// Windows.UI.Notifications (and the application information a notification carries) declared by
// hand: the user notification listener and what it hands out (in the form com/interface.h sets
// out).
#include <winstring.h>

#include "platform/windows/winrt/abi_foundation.h"

namespace twl::abi {

// The listener's factory offers NotificationListenerStatics, the entry point to all the rest.
inline constexpr const char* notification_listener_class =
    "Windows.UI.Notifications.Management.UserNotificationListener";
// A separate class, whose factory supplies the template name that GetBinding needs.
inline constexpr const char* known_notification_bindings_class =
    "Windows.UI.Notifications.KnownNotificationBindings";
inline constexpr const char* user_notification_class = "Windows.UI.Notifications.UserNotification";
inline constexpr const char* adaptive_notification_text_class =
    "Windows.UI.Notifications.AdaptiveNotificationText";

// NotificationKinds
inline constexpr UINT32 notification_kinds_toast = 1;

// Reached from AppInfo; holds what is meant for showing to people, whereas AppInfo itself holds
// the identifiers.
struct AppDisplayInfoVtbl {
  InspectableVtbl inspectable;
  // The string belongs to the caller, who frees it with WindowsDeleteString, as with the other
  // HSTRING getters here.
  HRESULT(STDMETHODCALLTYPE* get_DisplayName)(void* self, HSTRING* value);
  UnusedSlot get_Description;
  UnusedSlot GetLogo;
};
struct AppDisplayInfo : com::Object<AppDisplayInfoVtbl> {
  static constexpr GUID iid = com::guid("1AEB1103-E4D4-41AA-A4F6-C4A276E79EAC");
};

// The two methods used are in the middle of the table, at 7 and 8, so get_Id has to keep its place
// before them.
struct AppInfoVtbl {
  InspectableVtbl inspectable;
  UnusedSlot get_Id;
  HRESULT(STDMETHODCALLTYPE* get_AppUserModelId)(void* self, HSTRING* value);
  HRESULT(STDMETHODCALLTYPE* get_DisplayInfo)(void* self, AppDisplayInfo** value);
  UnusedSlot get_PackageFamilyName;
};
struct AppInfo : com::Object<AppInfoVtbl> {
  static constexpr GUID iid = com::guid("CF7F59B3-6A09-4DE8-A6C0-5792D56880D1");
};

// One piece of text from a notification; a binding returns a list of these.
struct AdaptiveNotificationTextVtbl {
  InspectableVtbl inspectable;
  HRESULT(STDMETHODCALLTYPE* get_Text)(void* self, HSTRING* value);
  UnusedSlot put_Text;
  UnusedSlot get_Language;
  UnusedSlot put_Language;
};
struct AdaptiveNotificationText : com::Object<AdaptiveNotificationTextVtbl> {
  static constexpr GUID iid = com::guid("46D4A3BE-609A-4326-A40B-BFDE872034A3");
};

// One rendering of a notification's content, belonging to a particular template.
struct NotificationBindingVtbl {
  InspectableVtbl inspectable;
  UnusedSlot get_Template;
  UnusedSlot put_Template;
  UnusedSlot get_Language;
  UnusedSlot put_Language;
  UnusedSlot get_Hints;
  // The five unused getters and setters before this put it at slot 11. It answers directly with a
  // list, without an asynchronous operation.
  HRESULT(STDMETHODCALLTYPE* GetTextElements)
  (void* self, VectorView<AdaptiveNotificationText*>** texts);
};
struct NotificationBinding : com::Object<NotificationBindingVtbl> {
  static constexpr GUID iid = com::guid("F29E4B85-0370-4AD3-B4EA-DA9E35E7EABF");
};

struct NotificationVisualVtbl {
  InspectableVtbl inspectable;
  UnusedSlot get_Language;
  UnusedSlot put_Language;
  UnusedSlot get_Bindings;
  // The template name is an input: the caller still owns the string and frees it after the call.
  // For toasts it is the one that get_ToastGeneric returns.
  HRESULT(STDMETHODCALLTYPE* GetBinding)
  (void* self, HSTRING template_name, NotificationBinding** binding);
};
struct NotificationVisual : com::Object<NotificationVisualVtbl> {
  static constexpr GUID iid = com::guid("68835B8E-AA56-4E11-86D3-5F9A6957BC5B");
};

// Only the way to the visual is needed; the expiration time takes two slots, a getter and a
// setter, which puts get_Visual at 8.
struct NotificationVtbl {
  InspectableVtbl inspectable;
  UnusedSlot get_ExpirationTime;
  UnusedSlot put_ExpirationTime;
  HRESULT(STDMETHODCALLTYPE* get_Visual)(void* self, NotificationVisual** value);
  UnusedSlot put_Visual;
};
struct Notification : com::Object<NotificationVtbl> {
  static constexpr GUID iid = com::guid("108037FE-EB76-4F82-97BC-DA07530A2E20");
};

// The listener's entry for one notification, joining the content with the program that sent it.
struct UserNotificationVtbl {
  InspectableVtbl inspectable;
  HRESULT(STDMETHODCALLTYPE* get_Notification)(void* self, Notification** value);
  HRESULT(STDMETHODCALLTYPE* get_AppInfo)(void* self, AppInfo** value);
  // A plain number written straight to the caller's variable, so there is nothing to release; it
  // is the value by which the listener's own methods refer to a notification.
  HRESULT(STDMETHODCALLTYPE* get_Id)(void* self, UINT32* value);
  UnusedSlot get_CreationTime;
};
struct UserNotification : com::Object<UserNotificationVtbl> {
  static constexpr GUID iid = com::guid("ADF7E52F-4E53-42D5-9C33-EB5EA515B23E");
};

// Asking for access and reading the access status are separate calls, so the status can be checked
// at any time without asking the user again.
struct NotificationListenerVtbl {
  InspectableVtbl inspectable;
  // -> IAsyncOperation<UserNotificationListenerAccessStatus>, never waited for
  HRESULT(STDMETHODCALLTYPE* RequestAccessAsync)(void* self, IInspectable** operation);
  // UserNotificationListenerAccessStatus: 0 unspecified, 1 allowed, 2 denied
  HRESULT(STDMETHODCALLTYPE* GetAccessStatus)(void* self, INT32* status);
  UnusedSlot add_NotificationChanged;  // fails for a program without a package
  UnusedSlot remove_NotificationChanged;
  // kinds is a set of flags, of which notification_kinds_toast is one. The operation's result is
  // itself a generic list, so the operation's interface id depends on the list type and on the
  // item type within it.
  HRESULT(STDMETHODCALLTYPE* GetNotificationsAsync)
  (void* self, UINT32 kinds, AsyncOperation<VectorView<UserNotification*>*>** operation);
  UnusedSlot GetNotification;
  UnusedSlot ClearNotifications;
  UnusedSlot RemoveNotification;
};
struct NotificationListener : com::Object<NotificationListenerVtbl> {
  static constexpr GUID iid = com::guid("62553E41-8A06-4CEF-8215-6033A5BE4B03");
};

// get_Current is a static property, so the listener is obtained from the factory and not created
// by the caller.
struct NotificationListenerStaticsVtbl {
  InspectableVtbl inspectable;
  HRESULT(STDMETHODCALLTYPE* get_Current)(void* self, NotificationListener** listener);
};
struct NotificationListenerStatics : com::Object<NotificationListenerStaticsVtbl> {
  static constexpr GUID iid = com::guid("FF6123CF-4386-4AA3-B73D-B804E5B63B23");
};

// Holds a single getter, at slot 6, directly after the inherited ones.
struct KnownNotificationBindingsStaticsVtbl {
  InspectableVtbl inspectable;
  HRESULT(STDMETHODCALLTYPE* get_ToastGeneric)(void* self, HSTRING* value);
};
struct KnownNotificationBindingsStatics : com::Object<KnownNotificationBindingsStaticsVtbl> {
  static constexpr GUID iid = com::guid("79427BAE-A8B7-4D58-89EA-76A7B7BCCDED");
};

// Every slot we call, and every interface's total, as the system lays them out.
TWL_COM_SLOT(NotificationListenerStaticsVtbl, get_Current, 6);
TWL_COM_TOTAL(NotificationListenerStaticsVtbl, 7);
TWL_COM_SLOT(NotificationListenerVtbl, RequestAccessAsync, 6);
TWL_COM_SLOT(NotificationListenerVtbl, GetNotificationsAsync, 10);
// Six inherited slots and eight own ones; the unused methods at the end count towards the total as
// well.
TWL_COM_TOTAL(NotificationListenerVtbl, 14);
TWL_COM_SLOT(UserNotificationVtbl, get_Notification, 6);
TWL_COM_SLOT(UserNotificationVtbl, get_AppInfo, 7);
TWL_COM_SLOT(UserNotificationVtbl, get_Id, 8);
TWL_COM_TOTAL(UserNotificationVtbl, 10);
TWL_COM_SLOT(NotificationVtbl, get_Visual, 8);
TWL_COM_TOTAL(NotificationVtbl, 10);
TWL_COM_SLOT(NotificationVisualVtbl, GetBinding, 9);
TWL_COM_TOTAL(NotificationVisualVtbl, 10);
TWL_COM_SLOT(NotificationBindingVtbl, GetTextElements, 11);
// GetTextElements is the last method, so its slot, 11, is one less than the total.
TWL_COM_TOTAL(NotificationBindingVtbl, 12);
TWL_COM_SLOT(AdaptiveNotificationTextVtbl, get_Text, 6);
TWL_COM_TOTAL(AdaptiveNotificationTextVtbl, 10);
TWL_COM_SLOT(KnownNotificationBindingsStaticsVtbl, get_ToastGeneric, 6);
TWL_COM_TOTAL(KnownNotificationBindingsStaticsVtbl, 7);
TWL_COM_SLOT(AppInfoVtbl, get_AppUserModelId, 7);
TWL_COM_SLOT(AppInfoVtbl, get_DisplayInfo, 8);
TWL_COM_TOTAL(AppInfoVtbl, 10);
TWL_COM_SLOT(AppDisplayInfoVtbl, get_DisplayName, 6);
// Two unused methods follow get_DisplayName at 6, which makes nine.
TWL_COM_TOTAL(AppDisplayInfoVtbl, 9);

}  // namespace twl::abi

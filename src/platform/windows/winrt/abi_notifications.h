#pragma once
// Windows.UI.Notifications (and the application information a notification carries) declared by
// hand: the user notification listener and what it hands out (see abi_foundation.h for the
// form of these declarations).
#include <winstring.h>

#include "platform/windows/winrt/abi_foundation.h"

namespace twl::abi {

inline constexpr const char* notification_listener_class =
    "Windows.UI.Notifications.Management.UserNotificationListener";
inline constexpr const char* known_notification_bindings_class =
    "Windows.UI.Notifications.KnownNotificationBindings";
inline constexpr const char* user_notification_class = "Windows.UI.Notifications.UserNotification";
inline constexpr const char* adaptive_notification_text_class =
    "Windows.UI.Notifications.AdaptiveNotificationText";

inline constexpr GUID iid_notification_listener_statics = {
    0xff6123cf, 0x4386, 0x4aa3, {0xb7, 0x3d, 0xb8, 0x04, 0xe5, 0xb6, 0x3b, 0x23}};
inline constexpr GUID iid_notification_listener = {
    0x62553e41, 0x8a06, 0x4cef, {0x82, 0x15, 0x60, 0x33, 0xa5, 0xbe, 0x4b, 0x03}};
inline constexpr GUID iid_user_notification = {
    0xadf7e52f, 0x4e53, 0x42d5, {0x9c, 0x33, 0xeb, 0x5e, 0xa5, 0x15, 0xb2, 0x3e}};
inline constexpr GUID iid_notification = {
    0x108037fe, 0xeb76, 0x4f82, {0x97, 0xbc, 0xda, 0x07, 0x53, 0x0a, 0x2e, 0x20}};
inline constexpr GUID iid_notification_visual = {
    0x68835b8e, 0xaa56, 0x4e11, {0x86, 0xd3, 0x5f, 0x9a, 0x69, 0x57, 0xbc, 0x5b}};
inline constexpr GUID iid_notification_binding = {
    0xf29e4b85, 0x0370, 0x4ad3, {0xb4, 0xea, 0xda, 0x9e, 0x35, 0xe7, 0xea, 0xbf}};
inline constexpr GUID iid_adaptive_notification_text = {
    0x46d4a3be, 0x609a, 0x4326, {0xa4, 0x0b, 0xbf, 0xde, 0x87, 0x20, 0x34, 0xa3}};
inline constexpr GUID iid_known_notification_bindings_statics = {
    0x79427bae, 0xa8b7, 0x4d58, {0x89, 0xea, 0x76, 0xa7, 0xb7, 0xbc, 0xcd, 0xed}};
inline constexpr GUID iid_app_info = {
    0xcf7f59b3, 0x6a09, 0x4de8, {0xa6, 0xc0, 0x57, 0x92, 0xd5, 0x68, 0x80, 0xd1}};
inline constexpr GUID iid_app_display_info = {
    0x1aeb1103, 0xe4d4, 0x41aa, {0xa4, 0xf6, 0xc4, 0xa2, 0x76, 0xe7, 0x9e, 0xac}};

// NotificationKinds
inline constexpr UINT32 notification_kinds_toast = 1;

struct AppDisplayInfoVtbl {
  InspectableVtbl inspectable;
  HRESULT(STDMETHODCALLTYPE* get_DisplayName)(void* self, HSTRING* value);
  AbiUnusedSlot get_Description;
  AbiUnusedSlot GetLogo;
};
using AppDisplayInfo = Object<AppDisplayInfoVtbl>;

struct AppInfoVtbl {
  InspectableVtbl inspectable;
  AbiUnusedSlot get_Id;
  HRESULT(STDMETHODCALLTYPE* get_AppUserModelId)(void* self, HSTRING* value);
  HRESULT(STDMETHODCALLTYPE* get_DisplayInfo)(void* self, AppDisplayInfo** value);
  AbiUnusedSlot get_PackageFamilyName;
};
using AppInfo = Object<AppInfoVtbl>;

struct AdaptiveNotificationTextVtbl {
  InspectableVtbl inspectable;
  HRESULT(STDMETHODCALLTYPE* get_Text)(void* self, HSTRING* value);
  AbiUnusedSlot put_Text;
  AbiUnusedSlot get_Language;
  AbiUnusedSlot put_Language;
};
using AdaptiveNotificationText = Object<AdaptiveNotificationTextVtbl>;

struct NotificationBindingVtbl {
  InspectableVtbl inspectable;
  AbiUnusedSlot get_Template;
  AbiUnusedSlot put_Template;
  AbiUnusedSlot get_Language;
  AbiUnusedSlot put_Language;
  AbiUnusedSlot get_Hints;
  HRESULT(STDMETHODCALLTYPE* GetTextElements)
  (void* self, VectorView<AdaptiveNotificationText*>** texts);
};
using NotificationBinding = Object<NotificationBindingVtbl>;

struct NotificationVisualVtbl {
  InspectableVtbl inspectable;
  AbiUnusedSlot get_Language;
  AbiUnusedSlot put_Language;
  AbiUnusedSlot get_Bindings;
  HRESULT(STDMETHODCALLTYPE* GetBinding)
  (void* self, HSTRING template_name, NotificationBinding** binding);
};
using NotificationVisual = Object<NotificationVisualVtbl>;

struct NotificationVtbl {
  InspectableVtbl inspectable;
  AbiUnusedSlot get_ExpirationTime;
  AbiUnusedSlot put_ExpirationTime;
  HRESULT(STDMETHODCALLTYPE* get_Visual)(void* self, NotificationVisual** value);
  AbiUnusedSlot put_Visual;
};
using Notification = Object<NotificationVtbl>;

struct UserNotificationVtbl {
  InspectableVtbl inspectable;
  HRESULT(STDMETHODCALLTYPE* get_Notification)(void* self, Notification** value);
  HRESULT(STDMETHODCALLTYPE* get_AppInfo)(void* self, AppInfo** value);
  HRESULT(STDMETHODCALLTYPE* get_Id)(void* self, UINT32* value);
  AbiUnusedSlot get_CreationTime;
};
using UserNotification = Object<UserNotificationVtbl>;

struct NotificationListenerVtbl {
  InspectableVtbl inspectable;
  // -> IAsyncOperation<UserNotificationListenerAccessStatus>, never waited for
  HRESULT(STDMETHODCALLTYPE* RequestAccessAsync)(void* self, IInspectable** operation);
  AbiUnusedSlot GetAccessStatus;
  AbiUnusedSlot add_NotificationChanged;  // fails for a program without a package
  AbiUnusedSlot remove_NotificationChanged;
  HRESULT(STDMETHODCALLTYPE* GetNotificationsAsync)
  (void* self, UINT32 kinds, AsyncOperation<VectorView<UserNotification*>*>** operation);
  AbiUnusedSlot GetNotification;
  AbiUnusedSlot ClearNotifications;
  AbiUnusedSlot RemoveNotification;
};
using NotificationListener = Object<NotificationListenerVtbl>;

struct NotificationListenerStaticsVtbl {
  InspectableVtbl inspectable;
  HRESULT(STDMETHODCALLTYPE* get_Current)(void* self, NotificationListener** listener);
};
using NotificationListenerStatics = Object<NotificationListenerStaticsVtbl>;

struct KnownNotificationBindingsStaticsVtbl {
  InspectableVtbl inspectable;
  HRESULT(STDMETHODCALLTYPE* get_ToastGeneric)(void* self, HSTRING* value);
};
using KnownNotificationBindingsStatics = Object<KnownNotificationBindingsStaticsVtbl>;

// Every slot we call, and every interface's total, as the system lays them out.
TWL_ABI_SLOT(NotificationListenerStaticsVtbl, get_Current, 6);
TWL_ABI_TOTAL(NotificationListenerStaticsVtbl, 7);
TWL_ABI_SLOT(NotificationListenerVtbl, RequestAccessAsync, 6);
TWL_ABI_SLOT(NotificationListenerVtbl, GetNotificationsAsync, 10);
TWL_ABI_TOTAL(NotificationListenerVtbl, 14);
TWL_ABI_SLOT(UserNotificationVtbl, get_Notification, 6);
TWL_ABI_SLOT(UserNotificationVtbl, get_AppInfo, 7);
TWL_ABI_SLOT(UserNotificationVtbl, get_Id, 8);
TWL_ABI_TOTAL(UserNotificationVtbl, 10);
TWL_ABI_SLOT(NotificationVtbl, get_Visual, 8);
TWL_ABI_TOTAL(NotificationVtbl, 10);
TWL_ABI_SLOT(NotificationVisualVtbl, GetBinding, 9);
TWL_ABI_TOTAL(NotificationVisualVtbl, 10);
TWL_ABI_SLOT(NotificationBindingVtbl, GetTextElements, 11);
TWL_ABI_TOTAL(NotificationBindingVtbl, 12);
TWL_ABI_SLOT(AdaptiveNotificationTextVtbl, get_Text, 6);
TWL_ABI_TOTAL(AdaptiveNotificationTextVtbl, 10);
TWL_ABI_SLOT(KnownNotificationBindingsStaticsVtbl, get_ToastGeneric, 6);
TWL_ABI_TOTAL(KnownNotificationBindingsStaticsVtbl, 7);
TWL_ABI_SLOT(AppInfoVtbl, get_AppUserModelId, 7);
TWL_ABI_SLOT(AppInfoVtbl, get_DisplayInfo, 8);
TWL_ABI_TOTAL(AppInfoVtbl, 10);
TWL_ABI_SLOT(AppDisplayInfoVtbl, get_DisplayName, 6);
TWL_ABI_TOTAL(AppDisplayInfoVtbl, 9);

}  // namespace twl::abi

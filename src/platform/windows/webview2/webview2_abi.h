#pragma once
// The web engine's COM interfaces, declared by hand: only the interfaces and methods the program
// calls, as plain function-pointer tables. Every slot up to the last one declared is present
// (unused ones as placeholders named after their method), and each slot we call and each table's
// size is checked below: a wrong slot compiles cleanly and crashes inside the engine.
#include <windows.h>
// After windows.h; lower case, as mingw-w64 ships it.
#include <eventtoken.h>
#include <objidl.h>

#include <cstddef>

namespace twl::wv2 {

// An interface id from its registry form "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX", so that the
// numbers are written once, as published.
constexpr GUID guid(const char (&text)[37]) {
  auto hex = [&](int from, int digits) {
    unsigned long long value = 0;
    for (int i = from; i < from + digits; ++i) {
      char c = text[i];
      int d = c >= '0' && c <= '9'   ? c - '0'
              : c >= 'a' && c <= 'f' ? c - 'a' + 10
              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                     : throw "not a hex digit";
      value = value * 16 + static_cast<unsigned>(d);
    }
    return value;
  };
  if (text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-') throw "not an id";
  GUID id{static_cast<unsigned long>(hex(0, 8)),
          static_cast<unsigned short>(hex(9, 4)),
          static_cast<unsigned short>(hex(14, 4)),
          {}};
  id.Data4[0] = static_cast<unsigned char>(hex(19, 2));
  id.Data4[1] = static_cast<unsigned char>(hex(21, 2));
  for (int i = 0; i < 6; ++i) id.Data4[2 + i] = static_cast<unsigned char>(hex(24 + 2 * i, 2));
  return id;
}

// Colour with alpha first, passed by value. Alpha takes only 0 or 255.
struct COREWEBVIEW2_COLOR {
  BYTE A, R, G, B;
};
enum COREWEBVIEW2_MOVE_FOCUS_REASON : int { COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC = 0 };
enum COREWEBVIEW2_WEB_RESOURCE_CONTEXT : int { COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL = 0 };

struct ICoreWebView2;
struct ICoreWebView2Controller;
struct ICoreWebView2Environment;
struct ICoreWebView2Settings;
struct ICoreWebView2NavigationStartingEventArgs;
struct ICoreWebView2WebMessageReceivedEventArgs;
struct ICoreWebView2WebResourceRequestedEventArgs;
struct ICoreWebView2WebResourceRequest;
struct ICoreWebView2WebResourceResponse;

#define TWL_WV2_IUNKNOWN(Self)                                       \
  HRESULT(STDMETHODCALLTYPE* QueryInterface)(Self*, REFIID, void**); \
  ULONG(STDMETHODCALLTYPE* AddRef)(Self*);                           \
  ULONG(STDMETHODCALLTYPE* Release)(Self*)

// Our own handler objects all have this shape: IUnknown, then Invoke.
template <class Self, class... Args>
struct CallbackVtbl {
  TWL_WV2_IUNKNOWN(Self);
  HRESULT(STDMETHODCALLTYPE* Invoke)(Self*, Args...);
};

#define TWL_WV2_CALLBACK(Name, id, ...)                             \
  struct Name;                                                      \
  using Name##Vtbl = CallbackVtbl<Name, __VA_ARGS__>;               \
  struct Name {                                                     \
    const Name##Vtbl* lpVtbl;                                       \
    static constexpr GUID iid = guid(id);                           \
  };                                                                \
  static_assert(offsetof(Name##Vtbl, Invoke) / sizeof(void*) == 3); \
  static_assert(sizeof(Name##Vtbl) / sizeof(void*) == 4)

TWL_WV2_CALLBACK(ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
                 "4E8A3389-C9D8-4BD2-B6B5-124FEE6CC14D", HRESULT, ICoreWebView2Environment*);
TWL_WV2_CALLBACK(ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
                 "6C4819F3-C9B7-4260-8127-C9F5BDE7F68C", HRESULT, ICoreWebView2Controller*);
TWL_WV2_CALLBACK(ICoreWebView2NavigationStartingEventHandler,
                 "9ADBE429-F36D-432B-9DDC-F8881FBD76E3", ICoreWebView2*,
                 ICoreWebView2NavigationStartingEventArgs*);
TWL_WV2_CALLBACK(ICoreWebView2WebMessageReceivedEventHandler,
                 "57213F19-00E6-49FA-8E07-898EA01ECBD2", ICoreWebView2*,
                 ICoreWebView2WebMessageReceivedEventArgs*);
TWL_WV2_CALLBACK(ICoreWebView2WebResourceRequestedEventHandler,
                 "AB00B74C-15F1-4646-80E8-E76341D25D71", ICoreWebView2*,
                 ICoreWebView2WebResourceRequestedEventArgs*);
TWL_WV2_CALLBACK(ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler,
                 "B99369F3-9B11-47B5-BC6F-8E7895FCEA17", HRESULT, LPCWSTR);

using Environment_CreatedHandler = ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler;
using Controller_CreatedHandler = ICoreWebView2CreateCoreWebView2ControllerCompletedHandler;

struct ICoreWebView2EnvironmentVtbl {
  TWL_WV2_IUNKNOWN(ICoreWebView2Environment);
  HRESULT(STDMETHODCALLTYPE* CreateCoreWebView2Controller)
  (ICoreWebView2Environment*, HWND parent, Controller_CreatedHandler*);
  HRESULT(STDMETHODCALLTYPE* CreateWebResourceResponse)
  (ICoreWebView2Environment*, IStream* content, int status_code, LPCWSTR reason_phrase,
   LPCWSTR headers, ICoreWebView2WebResourceResponse** response);
  void* get_BrowserVersionString;
  void* add_NewBrowserVersionAvailable;
  void* remove_NewBrowserVersionAvailable;
};
struct ICoreWebView2Environment {
  const ICoreWebView2EnvironmentVtbl* lpVtbl;
  static constexpr GUID iid = guid("B96D755E-0319-4E92-A296-23436F46A1FC");
};

#define TWL_WV2_CONTROLLER_SLOTS(Self)                                          \
  TWL_WV2_IUNKNOWN(Self);                                                       \
  void* get_IsVisible;                                                          \
  HRESULT(STDMETHODCALLTYPE* put_IsVisible)(Self*, BOOL);                       \
  void* get_Bounds;                                                             \
  HRESULT(STDMETHODCALLTYPE* put_Bounds)(Self*, RECT);                          \
  void* get_ZoomFactor;                                                         \
  void* put_ZoomFactor;                                                         \
  void* add_ZoomFactorChanged;                                                  \
  void* remove_ZoomFactorChanged;                                               \
  void* SetBoundsAndZoomFactor;                                                 \
  HRESULT(STDMETHODCALLTYPE* MoveFocus)(Self*, COREWEBVIEW2_MOVE_FOCUS_REASON); \
  void* add_MoveFocusRequested;                                                 \
  void* remove_MoveFocusRequested;                                              \
  void* add_GotFocus;                                                           \
  void* remove_GotFocus;                                                        \
  void* add_LostFocus;                                                          \
  void* remove_LostFocus;                                                       \
  void* add_AcceleratorKeyPressed;                                              \
  void* remove_AcceleratorKeyPressed;                                           \
  void* get_ParentWindow;                                                       \
  void* put_ParentWindow;                                                       \
  HRESULT(STDMETHODCALLTYPE* NotifyParentWindowPositionChanged)(Self*);         \
  HRESULT(STDMETHODCALLTYPE* Close)(Self*);                                     \
  HRESULT(STDMETHODCALLTYPE* get_CoreWebView2)(Self*, ICoreWebView2**)

struct ICoreWebView2ControllerVtbl {
  TWL_WV2_CONTROLLER_SLOTS(ICoreWebView2Controller);
};
struct ICoreWebView2Controller {
  const ICoreWebView2ControllerVtbl* lpVtbl;
  static constexpr GUID iid = guid("4D00C0D1-9434-4EB6-8078-8697A560334F");
};

struct ICoreWebView2Controller2;
struct ICoreWebView2Controller2Vtbl {
  TWL_WV2_CONTROLLER_SLOTS(ICoreWebView2Controller2);
  void* get_DefaultBackgroundColor;
  HRESULT(STDMETHODCALLTYPE* put_DefaultBackgroundColor)
  (ICoreWebView2Controller2*, COREWEBVIEW2_COLOR);
};
struct ICoreWebView2Controller2 {
  const ICoreWebView2Controller2Vtbl* lpVtbl;
  static constexpr GUID iid = guid("C979903E-D4CA-4228-92EB-47EE3FA96EAB");
};

struct ICoreWebView2Vtbl {
  TWL_WV2_IUNKNOWN(ICoreWebView2);
  HRESULT(STDMETHODCALLTYPE* get_Settings)(ICoreWebView2*, ICoreWebView2Settings**);
  void* get_Source;
  HRESULT(STDMETHODCALLTYPE* Navigate)(ICoreWebView2*, LPCWSTR uri);
  void* NavigateToString;
  HRESULT(STDMETHODCALLTYPE* add_NavigationStarting)
  (ICoreWebView2*, ICoreWebView2NavigationStartingEventHandler*, EventRegistrationToken*);
  HRESULT(STDMETHODCALLTYPE* remove_NavigationStarting)(ICoreWebView2*, EventRegistrationToken);
  void* add_ContentLoading;
  void* remove_ContentLoading;
  void* add_SourceChanged;
  void* remove_SourceChanged;
  void* add_HistoryChanged;
  void* remove_HistoryChanged;
  void* add_NavigationCompleted;
  void* remove_NavigationCompleted;
  void* add_FrameNavigationStarting;
  void* remove_FrameNavigationStarting;
  void* add_FrameNavigationCompleted;
  void* remove_FrameNavigationCompleted;
  void* add_ScriptDialogOpening;
  void* remove_ScriptDialogOpening;
  void* add_PermissionRequested;
  void* remove_PermissionRequested;
  void* add_ProcessFailed;
  void* remove_ProcessFailed;
  HRESULT(STDMETHODCALLTYPE* AddScriptToExecuteOnDocumentCreated)
  (ICoreWebView2*, LPCWSTR script,
   ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler*);
  void* RemoveScriptToExecuteOnDocumentCreated;
  void* ExecuteScript;
  void* CapturePreview;
  void* Reload;
  void* PostWebMessageAsJson;
  HRESULT(STDMETHODCALLTYPE* PostWebMessageAsString)(ICoreWebView2*, LPCWSTR message);
  HRESULT(STDMETHODCALLTYPE* add_WebMessageReceived)
  (ICoreWebView2*, ICoreWebView2WebMessageReceivedEventHandler*, EventRegistrationToken*);
  HRESULT(STDMETHODCALLTYPE* remove_WebMessageReceived)(ICoreWebView2*, EventRegistrationToken);
  void* CallDevToolsProtocolMethod;
  void* get_BrowserProcessId;
  void* get_CanGoBack;
  void* get_CanGoForward;
  void* GoBack;
  void* GoForward;
  void* GetDevToolsProtocolEventReceiver;
  void* Stop;
  void* add_NewWindowRequested;
  void* remove_NewWindowRequested;
  void* add_DocumentTitleChanged;
  void* remove_DocumentTitleChanged;
  void* get_DocumentTitle;
  void* AddHostObjectToScript;
  void* RemoveHostObjectFromScript;
  void* OpenDevToolsWindow;
  void* add_ContainsFullScreenElementChanged;
  void* remove_ContainsFullScreenElementChanged;
  void* get_ContainsFullScreenElement;
  HRESULT(STDMETHODCALLTYPE* add_WebResourceRequested)
  (ICoreWebView2*, ICoreWebView2WebResourceRequestedEventHandler*, EventRegistrationToken*);
  HRESULT(STDMETHODCALLTYPE* remove_WebResourceRequested)(ICoreWebView2*, EventRegistrationToken);
  HRESULT(STDMETHODCALLTYPE* AddWebResourceRequestedFilter)
  (ICoreWebView2*, LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT);
  void* RemoveWebResourceRequestedFilter;
  void* add_WindowCloseRequested;
  void* remove_WindowCloseRequested;
};
struct ICoreWebView2 {
  const ICoreWebView2Vtbl* lpVtbl;
  static constexpr GUID iid = guid("76ECEACB-0462-4D94-AC83-423A6793775E");
};

struct ICoreWebView2SettingsVtbl {
  TWL_WV2_IUNKNOWN(ICoreWebView2Settings);
  void* get_IsScriptEnabled;
  void* put_IsScriptEnabled;
  void* get_IsWebMessageEnabled;
  void* put_IsWebMessageEnabled;
  void* get_AreDefaultScriptDialogsEnabled;
  void* put_AreDefaultScriptDialogsEnabled;
  void* get_IsStatusBarEnabled;
  HRESULT(STDMETHODCALLTYPE* put_IsStatusBarEnabled)(ICoreWebView2Settings*, BOOL);
  void* get_AreDevToolsEnabled;
  HRESULT(STDMETHODCALLTYPE* put_AreDevToolsEnabled)(ICoreWebView2Settings*, BOOL);
  void* get_AreDefaultContextMenusEnabled;
  HRESULT(STDMETHODCALLTYPE* put_AreDefaultContextMenusEnabled)(ICoreWebView2Settings*, BOOL);
  void* get_AreHostObjectsAllowed;
  void* put_AreHostObjectsAllowed;
  void* get_IsZoomControlEnabled;
  HRESULT(STDMETHODCALLTYPE* put_IsZoomControlEnabled)(ICoreWebView2Settings*, BOOL);
  void* get_IsBuiltInErrorPageEnabled;
  void* put_IsBuiltInErrorPageEnabled;
};
struct ICoreWebView2Settings {
  const ICoreWebView2SettingsVtbl* lpVtbl;
  static constexpr GUID iid = guid("E562E4F0-D7FA-43AC-8D71-C05150499F00");
};

// Strings coming out of these are freed with CoTaskMemFree.
struct ICoreWebView2NavigationStartingEventArgsVtbl {
  TWL_WV2_IUNKNOWN(ICoreWebView2NavigationStartingEventArgs);
  HRESULT(STDMETHODCALLTYPE* get_Uri)(ICoreWebView2NavigationStartingEventArgs*, LPWSTR*);
  HRESULT(STDMETHODCALLTYPE* get_IsUserInitiated)(ICoreWebView2NavigationStartingEventArgs*, BOOL*);
  void* get_IsRedirected;
  void* get_RequestHeaders;
  void* get_Cancel;
  HRESULT(STDMETHODCALLTYPE* put_Cancel)(ICoreWebView2NavigationStartingEventArgs*, BOOL);
  void* get_NavigationId;
};
struct ICoreWebView2NavigationStartingEventArgs {
  const ICoreWebView2NavigationStartingEventArgsVtbl* lpVtbl;
  static constexpr GUID iid = guid("5B495469-E119-438A-9B18-7604F25F2E49");
};

struct ICoreWebView2WebMessageReceivedEventArgsVtbl {
  TWL_WV2_IUNKNOWN(ICoreWebView2WebMessageReceivedEventArgs);
  HRESULT(STDMETHODCALLTYPE* get_Source)(ICoreWebView2WebMessageReceivedEventArgs*, LPWSTR*);
  void* get_WebMessageAsJson;
  HRESULT(STDMETHODCALLTYPE* TryGetWebMessageAsString)
  (ICoreWebView2WebMessageReceivedEventArgs*, LPWSTR*);
};
struct ICoreWebView2WebMessageReceivedEventArgs {
  const ICoreWebView2WebMessageReceivedEventArgsVtbl* lpVtbl;
  static constexpr GUID iid = guid("0F99A40C-E962-4207-9E92-E3D542EFF849");
};

struct ICoreWebView2WebResourceRequestedEventArgsVtbl {
  TWL_WV2_IUNKNOWN(ICoreWebView2WebResourceRequestedEventArgs);
  HRESULT(STDMETHODCALLTYPE* get_Request)
  (ICoreWebView2WebResourceRequestedEventArgs*, ICoreWebView2WebResourceRequest**);
  void* get_Response;
  HRESULT(STDMETHODCALLTYPE* put_Response)
  (ICoreWebView2WebResourceRequestedEventArgs*, ICoreWebView2WebResourceResponse*);
  void* GetDeferral;
  void* get_ResourceContext;
};
struct ICoreWebView2WebResourceRequestedEventArgs {
  const ICoreWebView2WebResourceRequestedEventArgsVtbl* lpVtbl;
  static constexpr GUID iid = guid("453E667F-12C7-49D4-BE6D-DDBE7956F57A");
};

struct ICoreWebView2WebResourceRequestVtbl {
  TWL_WV2_IUNKNOWN(ICoreWebView2WebResourceRequest);
  HRESULT(STDMETHODCALLTYPE* get_Uri)(ICoreWebView2WebResourceRequest*, LPWSTR*);
  void* put_Uri;
  void* get_Method;
  void* put_Method;
  void* get_Content;
  void* put_Content;
  void* get_Headers;
};
struct ICoreWebView2WebResourceRequest {
  const ICoreWebView2WebResourceRequestVtbl* lpVtbl;
  static constexpr GUID iid = guid("97055CD4-512C-4264-8B5F-E3F446CEA6A5");
};

// Made by the environment and handed straight back: only held and released.
struct ICoreWebView2WebResourceResponseVtbl {
  TWL_WV2_IUNKNOWN(ICoreWebView2WebResourceResponse);
};
struct ICoreWebView2WebResourceResponse {
  const ICoreWebView2WebResourceResponseVtbl* lpVtbl;
};

// The runtime's entry point (exported by its EmbeddedBrowserWebView.dll, not by a loader DLL).
using CreateWebViewEnvironmentWithOptionsInternal =
    HRESULT(STDMETHODCALLTYPE*)(bool always_true, int runtime_type, PCWSTR user_data_folder,
                                IUnknown* options, Environment_CreatedHandler* done);
inline constexpr const char* environment_export = "CreateWebViewEnvironmentWithOptionsInternal";
inline constexpr int runtime_type_installed = 0;

#undef TWL_WV2_CALLBACK
#undef TWL_WV2_CONTROLLER_SLOTS
#undef TWL_WV2_IUNKNOWN

// Slot numbers as published (0-2 are IUnknown). Sizes are the interfaces' full method counts.
#define TWL_WV2_SLOT(Vtbl, method, n) static_assert(offsetof(Vtbl, method) / sizeof(void*) == n)
#define TWL_WV2_SIZE(Vtbl, n) static_assert(sizeof(Vtbl) == n * sizeof(void*))

TWL_WV2_SLOT(ICoreWebView2EnvironmentVtbl, Release, 2);
TWL_WV2_SLOT(ICoreWebView2EnvironmentVtbl, CreateCoreWebView2Controller, 3);
TWL_WV2_SLOT(ICoreWebView2EnvironmentVtbl, CreateWebResourceResponse, 4);
TWL_WV2_SIZE(ICoreWebView2EnvironmentVtbl, 8);

TWL_WV2_SLOT(ICoreWebView2ControllerVtbl, put_IsVisible, 4);
TWL_WV2_SLOT(ICoreWebView2ControllerVtbl, put_Bounds, 6);
TWL_WV2_SLOT(ICoreWebView2ControllerVtbl, MoveFocus, 12);
TWL_WV2_SLOT(ICoreWebView2ControllerVtbl, NotifyParentWindowPositionChanged, 23);
TWL_WV2_SLOT(ICoreWebView2ControllerVtbl, Close, 24);
TWL_WV2_SLOT(ICoreWebView2ControllerVtbl, get_CoreWebView2, 25);
TWL_WV2_SIZE(ICoreWebView2ControllerVtbl, 26);

TWL_WV2_SLOT(ICoreWebView2Controller2Vtbl, put_Bounds, 6);
TWL_WV2_SLOT(ICoreWebView2Controller2Vtbl, get_CoreWebView2, 25);
TWL_WV2_SLOT(ICoreWebView2Controller2Vtbl, put_DefaultBackgroundColor, 27);
TWL_WV2_SIZE(ICoreWebView2Controller2Vtbl, 28);

TWL_WV2_SLOT(ICoreWebView2Vtbl, get_Settings, 3);
TWL_WV2_SLOT(ICoreWebView2Vtbl, Navigate, 5);
TWL_WV2_SLOT(ICoreWebView2Vtbl, add_NavigationStarting, 7);
TWL_WV2_SLOT(ICoreWebView2Vtbl, remove_NavigationStarting, 8);
TWL_WV2_SLOT(ICoreWebView2Vtbl, add_ProcessFailed, 25);
TWL_WV2_SLOT(ICoreWebView2Vtbl, AddScriptToExecuteOnDocumentCreated, 27);
TWL_WV2_SLOT(ICoreWebView2Vtbl, ExecuteScript, 29);
TWL_WV2_SLOT(ICoreWebView2Vtbl, PostWebMessageAsString, 33);
TWL_WV2_SLOT(ICoreWebView2Vtbl, add_WebMessageReceived, 34);
TWL_WV2_SLOT(ICoreWebView2Vtbl, remove_WebMessageReceived, 35);
TWL_WV2_SLOT(ICoreWebView2Vtbl, Stop, 43);
TWL_WV2_SLOT(ICoreWebView2Vtbl, OpenDevToolsWindow, 51);
TWL_WV2_SLOT(ICoreWebView2Vtbl, add_WebResourceRequested, 55);
TWL_WV2_SLOT(ICoreWebView2Vtbl, remove_WebResourceRequested, 56);
TWL_WV2_SLOT(ICoreWebView2Vtbl, AddWebResourceRequestedFilter, 57);
TWL_WV2_SIZE(ICoreWebView2Vtbl, 61);

TWL_WV2_SLOT(ICoreWebView2SettingsVtbl, put_IsStatusBarEnabled, 10);
TWL_WV2_SLOT(ICoreWebView2SettingsVtbl, put_AreDevToolsEnabled, 12);
TWL_WV2_SLOT(ICoreWebView2SettingsVtbl, put_AreDefaultContextMenusEnabled, 14);
TWL_WV2_SLOT(ICoreWebView2SettingsVtbl, put_IsZoomControlEnabled, 18);
TWL_WV2_SIZE(ICoreWebView2SettingsVtbl, 21);

TWL_WV2_SLOT(ICoreWebView2NavigationStartingEventArgsVtbl, get_Uri, 3);
TWL_WV2_SLOT(ICoreWebView2NavigationStartingEventArgsVtbl, get_IsUserInitiated, 4);
TWL_WV2_SLOT(ICoreWebView2NavigationStartingEventArgsVtbl, put_Cancel, 8);
TWL_WV2_SIZE(ICoreWebView2NavigationStartingEventArgsVtbl, 10);

TWL_WV2_SLOT(ICoreWebView2WebMessageReceivedEventArgsVtbl, get_Source, 3);
TWL_WV2_SLOT(ICoreWebView2WebMessageReceivedEventArgsVtbl, TryGetWebMessageAsString, 5);
TWL_WV2_SIZE(ICoreWebView2WebMessageReceivedEventArgsVtbl, 6);

TWL_WV2_SLOT(ICoreWebView2WebResourceRequestedEventArgsVtbl, get_Request, 3);
TWL_WV2_SLOT(ICoreWebView2WebResourceRequestedEventArgsVtbl, put_Response, 5);
TWL_WV2_SIZE(ICoreWebView2WebResourceRequestedEventArgsVtbl, 8);

TWL_WV2_SLOT(ICoreWebView2WebResourceRequestVtbl, get_Uri, 3);
TWL_WV2_SIZE(ICoreWebView2WebResourceRequestVtbl, 10);

static_assert(sizeof(COREWEBVIEW2_COLOR) == 4);
static_assert(sizeof(EventRegistrationToken) == 8);

#undef TWL_WV2_SLOT
#undef TWL_WV2_SIZE

}  // namespace twl::wv2

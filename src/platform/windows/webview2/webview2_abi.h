/*
 * Describes the engine's binary interface so that the program can call it through plain function
 * tables. Each interface is an object whose table lists its methods in a fixed order, starting
 * with the three of IUnknown, and a call goes to whatever pointer sits at that position. The calls
 * lead from the environment to a controller, from there to the web view, and on to its settings
 * and events; handler types carry results and events back. Names of unused slots do not affect
 * calls, but their number and order do, which the checks at the end guard at chosen points.
 */
#pragma once
// The web engine's COM interfaces, declared by hand in the form com/interface.h sets out: only
// the interfaces and methods the program calls, every slot up to the last one declared present,
// each slot we call and each table's size checked below.
#include <windows.h>
// After windows.h; lower case, as mingw-w64 ships it.
#include <eventtoken.h>
#include <objidl.h>

#include "platform/windows/com/interface.h"

namespace twl::wv2 {

using com::UnusedSlot;

// Colour with alpha first, passed by value. Alpha takes only 0 or 255.
struct COREWEBVIEW2_COLOR {
  // The engine reads these bytes by position, so the order must stay alpha, red, green, blue.
  // Opaque red is {255, 255, 0, 0}. The size check at the end would not notice two swapped fields.
  BYTE A, R, G, B;
};
// The fixed int type keeps the argument 32 bits wide in the call. Only the value the program
// passes is named.
enum COREWEBVIEW2_MOVE_FOCUS_REASON : int { COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC = 0 };
enum COREWEBVIEW2_WEB_RESOURCE_CONTEXT : int { COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL = 0 };

// The handlers and tables below name one another's types in pointers before those are defined; a
// pointer needs only the declared name.
struct ICoreWebView2;
struct ICoreWebView2Controller;
struct ICoreWebView2Environment;
struct ICoreWebView2Settings;
struct ICoreWebView2NavigationStartingEventArgs;
struct ICoreWebView2WebMessageReceivedEventArgs;
struct ICoreWebView2WebResourceRequestedEventArgs;
struct ICoreWebView2WebResourceRequest;
struct ICoreWebView2WebResourceResponse;

// Receives the outcome of starting an environment: a result code, then the environment. The
// pointer is only lent for the call, so a handler that keeps it must add a reference, as
// start_environment does with share.
struct ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler
    : com::Object<com::CallbackVtbl<HRESULT, ICoreWebView2Environment*>> {
  // The id by which COM asks an object for this interface through QueryInterface. A wrong digit
  // still compiles but makes the request fail at run time.
  static constexpr GUID iid = com::guid("4E8A3389-C9D8-4BD2-B6B5-124FEE6CC14D");
};
// Delivers the controller in the same way: check the result code before using the pointer, and add
// a reference to keep it.
struct ICoreWebView2CreateCoreWebView2ControllerCompletedHandler
    : com::Object<com::CallbackVtbl<HRESULT, ICoreWebView2Controller*>> {
  static constexpr GUID iid = com::guid("6C4819F3-C9B7-4260-8127-C9F5BDE7F68C");
};
// Event handlers differ from the completion handlers above: they get the sender and an arguments
// object instead of a result code, and can be invoked many times until removed with their token.
struct ICoreWebView2NavigationStartingEventHandler
    : com::Object<com::CallbackVtbl<ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs*>> {
  static constexpr GUID iid = com::guid("9ADBE429-F36D-432B-9DDC-F8881FBD76E3");
};
struct ICoreWebView2WebMessageReceivedEventHandler
    : com::Object<com::CallbackVtbl<ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs*>> {
  static constexpr GUID iid = com::guid("57213F19-00E6-49FA-8E07-898EA01ECBD2");
};
struct ICoreWebView2WebResourceRequestedEventHandler
    : com::Object<com::CallbackVtbl<ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs*>> {
  static constexpr GUID iid = com::guid("AB00B74C-15F1-4646-80E8-E76341D25D71");
};
// The string is the id given to the added script, and it belongs to the engine, so a handler that
// needs it later must copy it.
struct ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler
    : com::Object<com::CallbackVtbl<HRESULT, LPCWSTR>> {
  static constexpr GUID iid = com::guid("B99369F3-9B11-47B5-BC6F-8E7895FCEA17");
};

using Environment_CreatedHandler = ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler;
using Controller_CreatedHandler = ICoreWebView2CreateCoreWebView2ControllerCompletedHandler;

struct ICoreWebView2EnvironmentVtbl {
  // IUnknown's three methods take slots 0 to 2, so the first method declared after them is slot 3.
  // This holds for each table that starts with this member.
  com::UnknownVtbl unknown;
  // Returns before the controller exists. A success code here means only that the work has begun;
  // the controller or a later failure comes through the handler.
  HRESULT(STDMETHODCALLTYPE* CreateCoreWebView2Controller)
  (void* self, HWND parent, Controller_CreatedHandler*);
  // The new response comes back through the last parameter with a reference that the caller must
  // release. The body is a stream, and the headers are one string.
  HRESULT(STDMETHODCALLTYPE* CreateWebResourceResponse)
  (void* self, IStream* content, int status_code, LPCWSTR reason_phrase, LPCWSTR headers,
   ICoreWebView2WebResourceResponse** response);
  // Trailing slots are never called, but they bring the table to the total of 8 checked below.
  UnusedSlot get_BrowserVersionString;
  UnusedSlot add_NewBrowserVersionAvailable;
  UnusedSlot remove_NewBrowserVersionAvailable;
};
struct ICoreWebView2Environment : com::Object<ICoreWebView2EnvironmentVtbl> {
  static constexpr GUID iid = com::guid("B96D755E-0319-4E92-A296-23436F46A1FC");
};

struct ICoreWebView2ControllerVtbl {
  com::UnknownVtbl unknown;
  // Each unused slot holds the place of one pointer. Dropping this one would move put_IsVisible
  // from slot 4 to slot 3, and a call to it would land in the getter.
  UnusedSlot get_IsVisible;
  HRESULT(STDMETHODCALLTYPE* put_IsVisible)(void* self, BOOL);
  UnusedSlot get_Bounds;
  // The rectangle is passed by value, not by pointer, and is in the parent window's client
  // coordinates.
  HRESULT(STDMETHODCALLTYPE* put_Bounds)(void* self, RECT);
  UnusedSlot get_ZoomFactor;
  HRESULT(STDMETHODCALLTYPE* put_ZoomFactor)(void* self, double);
  UnusedSlot add_ZoomFactorChanged;
  UnusedSlot remove_ZoomFactorChanged;
  UnusedSlot SetBoundsAndZoomFactor;
  HRESULT(STDMETHODCALLTYPE* MoveFocus)(void* self, COREWEBVIEW2_MOVE_FOCUS_REASON);
  UnusedSlot add_MoveFocusRequested;
  UnusedSlot remove_MoveFocusRequested;
  UnusedSlot add_GotFocus;
  UnusedSlot remove_GotFocus;
  UnusedSlot add_LostFocus;
  UnusedSlot remove_LostFocus;
  UnusedSlot add_AcceleratorKeyPressed;
  UnusedSlot remove_AcceleratorKeyPressed;
  UnusedSlot get_ParentWindow;
  UnusedSlot put_ParentWindow;
  // The engine cannot see the parent window move by itself, so the program has to report it for
  // popups and the like to be placed correctly.
  HRESULT(STDMETHODCALLTYPE* NotifyParentWindowPositionChanged)(void* self);
  // Shuts the web view down. Releasing the last reference is not a substitute for this call.
  HRESULT(STDMETHODCALLTYPE* Close)(void* self);
  // Gives out a reference that the caller must release, as COM requires for interface pointers
  // returned through an out parameter.
  HRESULT(STDMETHODCALLTYPE* get_CoreWebView2)(void* self, ICoreWebView2**);
};
struct ICoreWebView2Controller : com::Object<ICoreWebView2ControllerVtbl> {
  static constexpr GUID iid = com::guid("4D00C0D1-9434-4EB6-8078-8697A560334F");
};

// ICoreWebView2Controller's table, then its own slots.
struct ICoreWebView2Controller2Vtbl {
  // Embedding the whole base table keeps its slots 0 to 25 where they were, so the first new slot
  // is 26 and put_DefaultBackgroundColor is 27. Base methods are reached through this member.
  ICoreWebView2ControllerVtbl controller;
  UnusedSlot get_DefaultBackgroundColor;
  HRESULT(STDMETHODCALLTYPE* put_DefaultBackgroundColor)
  (void* self, COREWEBVIEW2_COLOR);
};
// A separate interface with its own id: get it from a controller through QueryInterface, which
// fails on a runtime that lacks it, rather than by casting the pointer.
struct ICoreWebView2Controller2 : com::Object<ICoreWebView2Controller2Vtbl> {
  static constexpr GUID iid = com::guid("C979903E-D4CA-4228-92EB-47EE3FA96EAB");
};

struct ICoreWebView2Vtbl {
  com::UnknownVtbl unknown;
  HRESULT(STDMETHODCALLTYPE* get_Settings)(void* self, ICoreWebView2Settings**);
  UnusedSlot get_Source;
  HRESULT(STDMETHODCALLTYPE* Navigate)(void* self, LPCWSTR uri);
  UnusedSlot NavigateToString;
  // The token written here is the only key to removing the handler, so it must be kept as long as
  // the handler may need to be removed.
  HRESULT(STDMETHODCALLTYPE* add_NavigationStarting)
  (void* self, ICoreWebView2NavigationStartingEventHandler*, EventRegistrationToken*);
  // Takes the token by value, so its size is part of the call; the last check in this header holds
  // it to 8 bytes.
  HRESULT(STDMETHODCALLTYPE* remove_NavigationStarting)(void* self, EventRegistrationToken);
  UnusedSlot add_ContentLoading;
  UnusedSlot remove_ContentLoading;
  UnusedSlot add_SourceChanged;
  UnusedSlot remove_SourceChanged;
  UnusedSlot add_HistoryChanged;
  UnusedSlot remove_HistoryChanged;
  UnusedSlot add_NavigationCompleted;
  UnusedSlot remove_NavigationCompleted;
  UnusedSlot add_FrameNavigationStarting;
  UnusedSlot remove_FrameNavigationStarting;
  UnusedSlot add_FrameNavigationCompleted;
  UnusedSlot remove_FrameNavigationCompleted;
  UnusedSlot add_ScriptDialogOpening;
  UnusedSlot remove_ScriptDialogOpening;
  UnusedSlot add_PermissionRequested;
  UnusedSlot remove_PermissionRequested;
  UnusedSlot add_ProcessFailed;
  UnusedSlot remove_ProcessFailed;
  // Applies to documents created later, not to the one already loaded, so it has to come before
  // the navigation whose page needs the script. The handler reports when the script has been
  // registered.
  HRESULT(STDMETHODCALLTYPE* AddScriptToExecuteOnDocumentCreated)
  (void* self, LPCWSTR script, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler*);
  UnusedSlot RemoveScriptToExecuteOnDocumentCreated;
  UnusedSlot ExecuteScript;
  UnusedSlot CapturePreview;
  UnusedSlot Reload;
  UnusedSlot PostWebMessageAsJson;
  // The page receives the text as a string. The JSON variant in the slot before it would parse the
  // text instead.
  HRESULT(STDMETHODCALLTYPE* PostWebMessageAsString)(void* self, LPCWSTR message);
  HRESULT(STDMETHODCALLTYPE* add_WebMessageReceived)
  (void* self, ICoreWebView2WebMessageReceivedEventHandler*, EventRegistrationToken*);
  HRESULT(STDMETHODCALLTYPE* remove_WebMessageReceived)(void* self, EventRegistrationToken);
  UnusedSlot CallDevToolsProtocolMethod;
  UnusedSlot get_BrowserProcessId;
  UnusedSlot get_CanGoBack;
  UnusedSlot get_CanGoForward;
  UnusedSlot GoBack;
  UnusedSlot GoForward;
  UnusedSlot GetDevToolsProtocolEventReceiver;
  UnusedSlot Stop;
  UnusedSlot add_NewWindowRequested;
  UnusedSlot remove_NewWindowRequested;
  UnusedSlot add_DocumentTitleChanged;
  UnusedSlot remove_DocumentTitleChanged;
  UnusedSlot get_DocumentTitle;
  UnusedSlot AddHostObjectToScript;
  UnusedSlot RemoveHostObjectFromScript;
  UnusedSlot OpenDevToolsWindow;
  UnusedSlot add_ContainsFullScreenElementChanged;
  UnusedSlot remove_ContainsFullScreenElementChanged;
  UnusedSlot get_ContainsFullScreenElement;
  HRESULT(STDMETHODCALLTYPE* add_WebResourceRequested)
  (void* self, ICoreWebView2WebResourceRequestedEventHandler*, EventRegistrationToken*);
  HRESULT(STDMETHODCALLTYPE* remove_WebResourceRequested)(void* self, EventRegistrationToken);
  // Needed along with add_WebResourceRequested: without a matching filter the event is not raised.
  // The uri may hold wildcards.
  HRESULT(STDMETHODCALLTYPE* AddWebResourceRequestedFilter)
  (void* self, LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT);
  UnusedSlot RemoveWebResourceRequestedFilter;
  UnusedSlot add_WindowCloseRequested;
  UnusedSlot remove_WindowCloseRequested;
};
struct ICoreWebView2 : com::Object<ICoreWebView2Vtbl> {
  static constexpr GUID iid = com::guid("76ECEACB-0462-4D94-AC83-423A6793775E");
};

struct ICoreWebView2SettingsVtbl {
  com::UnknownVtbl unknown;
  // Getters and setters alternate from slot 3, so each setter has an even number: 4 for the first
  // and 10 for put_IsStatusBarEnabled. Only the setters that the program needs have a real
  // signature.
  UnusedSlot get_IsScriptEnabled;
  UnusedSlot put_IsScriptEnabled;
  UnusedSlot get_IsWebMessageEnabled;
  UnusedSlot put_IsWebMessageEnabled;
  UnusedSlot get_AreDefaultScriptDialogsEnabled;
  UnusedSlot put_AreDefaultScriptDialogsEnabled;
  UnusedSlot get_IsStatusBarEnabled;
  HRESULT(STDMETHODCALLTYPE* put_IsStatusBarEnabled)(void* self, BOOL);
  UnusedSlot get_AreDevToolsEnabled;
  HRESULT(STDMETHODCALLTYPE* put_AreDevToolsEnabled)(void* self, BOOL);
  UnusedSlot get_AreDefaultContextMenusEnabled;
  HRESULT(STDMETHODCALLTYPE* put_AreDefaultContextMenusEnabled)(void* self, BOOL);
  UnusedSlot get_AreHostObjectsAllowed;
  UnusedSlot put_AreHostObjectsAllowed;
  UnusedSlot get_IsZoomControlEnabled;
  HRESULT(STDMETHODCALLTYPE* put_IsZoomControlEnabled)(void* self, BOOL);
  UnusedSlot get_IsBuiltInErrorPageEnabled;
  UnusedSlot put_IsBuiltInErrorPageEnabled;
};
struct ICoreWebView2Settings : com::Object<ICoreWebView2SettingsVtbl> {
  static constexpr GUID iid = com::guid("E562E4F0-D7FA-43AC-8D71-C05150499F00");
};

// Strings coming out of these are freed with CoTaskMemFree.
struct ICoreWebView2NavigationStartingEventArgsVtbl {
  com::UnknownVtbl unknown;
  HRESULT(STDMETHODCALLTYPE* get_Uri)(void* self, LPWSTR*);
  HRESULT(STDMETHODCALLTYPE* get_IsUserInitiated)(void* self, BOOL*);
  UnusedSlot get_IsRedirected;
  UnusedSlot get_RequestHeaders;
  UnusedSlot get_Cancel;
  // Slot 8, one after its getter. A nonzero value stops the navigation that this arguments object
  // describes.
  HRESULT(STDMETHODCALLTYPE* put_Cancel)(void* self, BOOL);
  UnusedSlot get_NavigationId;
};
struct ICoreWebView2NavigationStartingEventArgs
    : com::Object<ICoreWebView2NavigationStartingEventArgsVtbl> {
  static constexpr GUID iid = com::guid("5B495469-E119-438A-9B18-7604F25F2E49");
};

struct ICoreWebView2WebMessageReceivedEventArgsVtbl {
  com::UnknownVtbl unknown;
  HRESULT(STDMETHODCALLTYPE* get_Source)(void* self, LPWSTR*);
  UnusedSlot get_WebMessageAsJson;
  // Fails when the page posted something other than a string, so the result code must be checked
  // before the text is used.
  HRESULT(STDMETHODCALLTYPE* TryGetWebMessageAsString)
  (void* self, LPWSTR*);
};
struct ICoreWebView2WebMessageReceivedEventArgs
    : com::Object<ICoreWebView2WebMessageReceivedEventArgsVtbl> {
  static constexpr GUID iid = com::guid("0F99A40C-E962-4207-9E92-E3D542EFF849");
};

struct ICoreWebView2WebResourceRequestedEventArgsVtbl {
  com::UnknownVtbl unknown;
  // Returns a counted reference to the request, which the caller must release; the address is read
  // from that object.
  HRESULT(STDMETHODCALLTYPE* get_Request)
  (void* self, ICoreWebView2WebResourceRequest**);
  UnusedSlot get_Response;
  // Accepts a response made by the environment's CreateWebResourceResponse.
  HRESULT(STDMETHODCALLTYPE* put_Response)
  (void* self, ICoreWebView2WebResourceResponse*);
  UnusedSlot GetDeferral;
  UnusedSlot get_ResourceContext;
};
struct ICoreWebView2WebResourceRequestedEventArgs
    : com::Object<ICoreWebView2WebResourceRequestedEventArgsVtbl> {
  static constexpr GUID iid = com::guid("453E667F-12C7-49D4-BE6D-DDBE7956F57A");
};

struct ICoreWebView2WebResourceRequestVtbl {
  com::UnknownVtbl unknown;
  HRESULT(STDMETHODCALLTYPE* get_Uri)(void* self, LPWSTR*);
  UnusedSlot put_Uri;
  UnusedSlot get_Method;
  UnusedSlot put_Method;
  UnusedSlot get_Content;
  UnusedSlot put_Content;
  UnusedSlot get_Headers;
};
struct ICoreWebView2WebResourceRequest : com::Object<ICoreWebView2WebResourceRequestVtbl> {
  static constexpr GUID iid = com::guid("97055CD4-512C-4264-8B5F-E3F446CEA6A5");
};

// Made by the environment and handed straight back: only held and released.
struct ICoreWebView2WebResourceResponseVtbl {
  com::UnknownVtbl unknown;
};
// Has no iid, so query, which reads To::iid, does not compile for this type.
struct ICoreWebView2WebResourceResponse : com::Object<ICoreWebView2WebResourceResponseVtbl> {};

// The runtime's entry point (exported by its EmbeddedBrowserWebView.dll, not by a loader DLL).
using CreateWebViewEnvironmentWithOptionsInternal =
    HRESULT(STDMETHODCALLTYPE*)(bool always_true, int runtime_type, PCWSTR user_data_folder,
                                IUnknown* options, Environment_CreatedHandler* done);
// A narrow string because GetProcAddress takes export names as char. The lookup knows nothing of
// the signature, so the function type above must match the export exactly; load_runtime passes
// over a library that lacks this name.
inline constexpr const char* environment_export = "CreateWebViewEnvironmentWithOptionsInternal";
inline constexpr int runtime_type_installed = 0;

// Slot numbers as published (0-2 are IUnknown). Totals are the interfaces' full method counts.

TWL_COM_SLOT(ICoreWebView2EnvironmentVtbl, unknown.Release, 2);
// Slot 3 is the first after IUnknown. A declaration added or lost above a checked member shifts it
// and stops the build.
TWL_COM_SLOT(ICoreWebView2EnvironmentVtbl, CreateCoreWebView2Controller, 3);
TWL_COM_SLOT(ICoreWebView2EnvironmentVtbl, CreateWebResourceResponse, 4);
TWL_COM_TOTAL(ICoreWebView2EnvironmentVtbl, 8);

// The total catches a slot lost after the last checked member, and the slot checks catch two
// mistakes that cancel out in the total.
TWL_COM_SLOT(ICoreWebView2ControllerVtbl, put_IsVisible, 4);
TWL_COM_SLOT(ICoreWebView2ControllerVtbl, put_Bounds, 6);
TWL_COM_SLOT(ICoreWebView2ControllerVtbl, MoveFocus, 12);
TWL_COM_SLOT(ICoreWebView2ControllerVtbl, NotifyParentWindowPositionChanged, 23);
TWL_COM_SLOT(ICoreWebView2ControllerVtbl, Close, 24);
TWL_COM_SLOT(ICoreWebView2ControllerVtbl, get_CoreWebView2, 25);
TWL_COM_TOTAL(ICoreWebView2ControllerVtbl, 26);

// The first two checks show that embedding left the base slots in place: 6 and 25 are the numbers
// they have in the plain controller table.
TWL_COM_SLOT(ICoreWebView2Controller2Vtbl, controller.put_Bounds, 6);
TWL_COM_SLOT(ICoreWebView2Controller2Vtbl, controller.get_CoreWebView2, 25);
TWL_COM_SLOT(ICoreWebView2Controller2Vtbl, put_DefaultBackgroundColor, 27);
TWL_COM_TOTAL(ICoreWebView2Controller2Vtbl, 28);

TWL_COM_SLOT(ICoreWebView2Vtbl, get_Settings, 3);
TWL_COM_SLOT(ICoreWebView2Vtbl, Navigate, 5);
TWL_COM_SLOT(ICoreWebView2Vtbl, add_NavigationStarting, 7);
TWL_COM_SLOT(ICoreWebView2Vtbl, remove_NavigationStarting, 8);
// This slot is unused, as are ExecuteScript, Stop and OpenDevToolsWindow. Checking them splits the
// long runs of placeholders, so a miscounted slot shows up near where it happened.
TWL_COM_SLOT(ICoreWebView2Vtbl, add_ProcessFailed, 25);
TWL_COM_SLOT(ICoreWebView2Vtbl, AddScriptToExecuteOnDocumentCreated, 27);
TWL_COM_SLOT(ICoreWebView2Vtbl, ExecuteScript, 29);
TWL_COM_SLOT(ICoreWebView2Vtbl, PostWebMessageAsString, 33);
TWL_COM_SLOT(ICoreWebView2Vtbl, add_WebMessageReceived, 34);
TWL_COM_SLOT(ICoreWebView2Vtbl, remove_WebMessageReceived, 35);
TWL_COM_SLOT(ICoreWebView2Vtbl, Stop, 43);
TWL_COM_SLOT(ICoreWebView2Vtbl, OpenDevToolsWindow, 51);
TWL_COM_SLOT(ICoreWebView2Vtbl, add_WebResourceRequested, 55);
TWL_COM_SLOT(ICoreWebView2Vtbl, remove_WebResourceRequested, 56);
TWL_COM_SLOT(ICoreWebView2Vtbl, AddWebResourceRequestedFilter, 57);
TWL_COM_TOTAL(ICoreWebView2Vtbl, 61);

// The four setters are checked one by one because they all have the same signature, and the
// compiler could not tell a swapped pair apart.
TWL_COM_SLOT(ICoreWebView2SettingsVtbl, put_IsStatusBarEnabled, 10);
TWL_COM_SLOT(ICoreWebView2SettingsVtbl, put_AreDevToolsEnabled, 12);
TWL_COM_SLOT(ICoreWebView2SettingsVtbl, put_AreDefaultContextMenusEnabled, 14);
TWL_COM_SLOT(ICoreWebView2SettingsVtbl, put_IsZoomControlEnabled, 18);
TWL_COM_TOTAL(ICoreWebView2SettingsVtbl, 21);

TWL_COM_SLOT(ICoreWebView2NavigationStartingEventArgsVtbl, get_Uri, 3);
TWL_COM_SLOT(ICoreWebView2NavigationStartingEventArgsVtbl, get_IsUserInitiated, 4);
TWL_COM_SLOT(ICoreWebView2NavigationStartingEventArgsVtbl, put_Cancel, 8);
TWL_COM_TOTAL(ICoreWebView2NavigationStartingEventArgsVtbl, 10);

TWL_COM_SLOT(ICoreWebView2WebMessageReceivedEventArgsVtbl, get_Source, 3);
TWL_COM_SLOT(ICoreWebView2WebMessageReceivedEventArgsVtbl, TryGetWebMessageAsString, 5);
TWL_COM_TOTAL(ICoreWebView2WebMessageReceivedEventArgsVtbl, 6);

TWL_COM_SLOT(ICoreWebView2WebResourceRequestedEventArgsVtbl, get_Request, 3);
TWL_COM_SLOT(ICoreWebView2WebResourceRequestedEventArgsVtbl, put_Response, 5);
TWL_COM_TOTAL(ICoreWebView2WebResourceRequestedEventArgsVtbl, 8);

// The only method called here is the first after IUnknown; the total covers the six placeholders
// behind it.
TWL_COM_SLOT(ICoreWebView2WebResourceRequestVtbl, get_Uri, 3);
TWL_COM_TOTAL(ICoreWebView2WebResourceRequestVtbl, 10);

// Both types cross the interface by value, where padding or a different definition would corrupt
// the arguments.
static_assert(sizeof(COREWEBVIEW2_COLOR) == 4);
static_assert(sizeof(EventRegistrationToken) == 8);

}  // namespace twl::wv2

/*
 * Opens a page view inside a parent window and carries messages between its page and the program.
 * create_view asks the environment for a controller; when that arrives, start_view hooks up the
 * handlers, injects the bridge and only then navigates. Page requests are answered from the
 * bundle, and posted messages go to on_message with a Reply that posts the answer back. The view
 * object owns the shared ViewCore, while the message and resource handlers hold it weakly. Engine
 * calls belong on the thread that called create_view.
 */
#include "platform/windows/webview2/webview2_page_engine.h"

#include <shlwapi.h>

#include <cstdio>

#include "platform/windows/com/callback.h"
#include "platform/windows/com/hresult_text.h"
#include "platform/windows/shell_url_opener.h"
#include "platform/windows/webview2/bridge_messages.h"
#include "platform/windows/webview2/embedded_pages.h"
#include "platform/windows/webview2/engine_text.h"
#include "platform/windows/webview2/page_bundle.h"
#include "platform/windows/wide_text.h"

namespace twl::wv2 {
namespace {

// A null text gives an empty string, because a wstring_view cannot be built from a null pointer.
std::string utf8_of(const EngineText& text) {
  return text.text ? utf8_from_wide(text.text) : std::string();
}

// What a view's handlers and pending answers reach; they hold it weakly, so an answer that
// comes back after its window went is dropped.
struct ViewCore {
  ComPtr<ICoreWebView2Environment> environment;
  ComPtr<ICoreWebView2Controller> controller;
  ComPtr<ICoreWebView2> webview;
  HWND parent = nullptr;
  std::string label;
  std::string ui_dir;
  // Taken where the core is constructed, which is in create_view, so that call has to come from
  // the UI thread.
  DWORD ui_thread = GetCurrentThreadId();
  std::function<void(const PageMessage&, Dispatcher::Reply)> on_message;
  std::function<void(std::function<void()>)> post_to_ui;
  // The three tokens are filled by start_view and handed back by the view's destructor to take the
  // same handlers off.
  EventRegistrationToken navigation_token{};
  EventRegistrationToken message_token{};
  EventRegistrationToken resource_token{};

  // Needs `webview` to be set, which holds once start_view has fetched it, and does no thread hop
  // of its own.
  void post_text(const std::string& text) const {
    std::wstring wide = wide_from_utf8(text);
    webview->vtbl->PostWebMessageAsString(webview.get(), wide.c_str());
  }
};

// Leaving the arguments untouched lets the navigation go on. Both other choices cancel it, so an
// address opened outside does not also replace the page in the view.
HRESULT on_navigation(ICoreWebView2NavigationStartingEventArgs* args) {
  if (!args) return S_OK;
  EngineText uri;
  BOOL user = FALSE;
  args->vtbl->get_Uri(args, &uri.text);
  args->vtbl->get_IsUserInitiated(args, &user);
  std::string address = utf8_of(uri);
  NavigationChoice choice = choose_navigation(address, user);
  if (choice == NavigationChoice::Allow) return S_OK;
  args->vtbl->put_Cancel(args, TRUE);
  if (choice == NavigationChoice::OpenOutside) open_url(address);
  return S_OK;
}

// A message that is not a string, or cannot be read, still reaches on_message, with its text left
// empty.
HRESULT on_web_message(const std::weak_ptr<ViewCore>& weak,
                       ICoreWebView2WebMessageReceivedEventArgs* args) {
  std::shared_ptr<ViewCore> core = weak.lock();
  if (!core || !args) return S_OK;
  EngineText source, text;
  args->vtbl->get_Source(args, &source.text);
  HRESULT got = args->vtbl->TryGetWebMessageAsString(args, &text.text);
  PostedRequest request;
  if (SUCCEEDED(got) && text.text) request = read_posted_request(utf8_of(text));
  // Whether the sender is an app page is judged by the address the engine reports, not by anything
  // the message says about itself. The verdict goes along for on_message to act on.
  PageMessage message{core->label, is_app_uri(utf8_of(source)), {}};
  if (request.text) message.text = *request.text;

  std::optional<std::int64_t> id = request.id;
  // The post function and the thread id are copied into the reply, so it can choose its route
  // without the core. The request's id goes into the answer so that the two can be matched.
  Dispatcher::Reply reply = [weak, id, post = core->post_to_ui,
                             ui_thread = core->ui_thread](const Answer& answer) {
    std::string reply_text = answer_message(id, answer);
    // The core is locked when the send runs, not when it is queued, so a window closed in between
    // drops the answer.
    auto send = [weak, reply_text] {
      if (std::shared_ptr<ViewCore> target = weak.lock()) target->post_text(reply_text);
    };
    // The engine's objects are bound to the UI thread: an answer made there goes out at once, one
    // made on a worker is queued through `post`.
    if (GetCurrentThreadId() == ui_thread || !post)
      send();
    else
      post(send);
  };
  // With no receiver set the page is still answered, with a failure.
  if (core->on_message)
    core->on_message(message, std::move(reply));
  else
    reply(Answer::failure("not allowed"));
  return S_OK;
}

// Called for addresses that match the filter added in start_view. Returning without a response
// leaves the request to the engine's normal handling.
HRESULT on_resource_request(const std::weak_ptr<ViewCore>& weak,
                            ICoreWebView2WebResourceRequestedEventArgs* args) {
  std::shared_ptr<ViewCore> core = weak.lock();
  if (!core || !args) return S_OK;
  ComPtr<ICoreWebView2WebResourceRequest> request;
  if (FAILED(args->vtbl->get_Request(args, request.put())) || !request) return S_OK;
  EngineText uri;
  request->vtbl->get_Uri(request.get(), &uri.text);
  BundleAnswer answer = answer_page_request(utf8_of(uri), core->ui_dir);

  // The stream takes a copy of the body and starts with one reference, which this function owns.
  IStream* stream = SHCreateMemStream(reinterpret_cast<const BYTE*>(answer.body.data()),
                                      static_cast<UINT>(answer.body.size()));
  if (!stream) return E_OUTOFMEMORY;
  std::wstring reason = wide_from_utf8(answer.reason);
  // Header lines are parted by CRLF, with none after the last. With no-cache the engine may keep a
  // copy but must ask again before using it.
  std::wstring headers =
      L"Content-Type: " + wide_from_utf8(answer.content_type) + L"\r\nCache-Control: no-cache";
  ComPtr<ICoreWebView2WebResourceResponse> response;
  HRESULT made = core->environment->vtbl->CreateWebResourceResponse(
      core->environment.get(), stream, answer.status, reason.c_str(), headers.c_str(),
      response.put());
  // Gives up the reference from SHCreateMemStream whether or not the response was made; by COM's
  // rules a response that keeps the stream holds its own.
  stream->Release();
  if (SUCCEEDED(made) && response) args->vtbl->put_Response(args, response.get());
  return S_OK;
}

// Made only after start_view succeeded, so the controller, the web view and the tokens are all set
// and the methods use them unchecked.
class WebView2PageView : public PageView {
 public:
  explicit WebView2PageView(std::shared_ptr<ViewCore> core) : core_(std::move(core)) {}
  // The handlers come off first, while the web view is still open; Close then ends the controller.
  // Letting go of core_ afterwards lets the weak references expire.
  ~WebView2PageView() override {
    ICoreWebView2* webview = core_->webview.get();
    webview->vtbl->remove_NavigationStarting(webview, core_->navigation_token);
    webview->vtbl->remove_WebMessageReceived(webview, core_->message_token);
    webview->vtbl->remove_WebResourceRequested(webview, core_->resource_token);
    core_->controller->vtbl->Close(core_->controller.get());
  }

  // The controller does not follow its parent's size by itself, so this has to run after a resize.
  // The client area starts at 0,0, as the bounds expect.
  void fit_to_parent() override {
    RECT area{};
    if (GetClientRect(core_->parent, &area))
      core_->controller->vtbl->put_Bounds(core_->controller.get(), area);
  }

  // The engine is not told of the parent's moves otherwise, and what it places by screen position,
  // such as dialogs, could appear in the old spot.
  void parent_moved() override {
    core_->controller->vtbl->NotifyParentWindowPositionChanged(core_->controller.get());
  }

  // Posts directly, so unlike a Reply it has to be called on the UI thread.
  void deliver(const std::string& event, const std::string& payload_json) override {
    core_->post_text(event_message(event, payload_json));
  }

  void focus() override {
    core_->controller->vtbl->MoveFocus(core_->controller.get(),
                                       COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
  }

 private:
  // Strong, unlike the handlers' references: this keeps the core alive while the window has its
  // view.
  std::shared_ptr<ViewCore> core_;
};

// When the settings cannot be fetched the view goes on with the engine's defaults.
void apply_settings(ICoreWebView2* webview, bool developer) {
  ComPtr<ICoreWebView2Settings> settings;
  if (FAILED(webview->vtbl->get_Settings(webview, settings.put())) || !settings) return;
  const ICoreWebView2SettingsVtbl* s = settings->vtbl;
  s->put_AreDevToolsEnabled(settings.get(), developer);
  s->put_AreDefaultContextMenusEnabled(settings.get(), developer);
  // A desktop surface, not a browser: no link preview bar, no Ctrl+wheel zoom.
  s->put_IsStatusBarEnabled(settings.get(), FALSE);
  s->put_IsZoomControlEnabled(settings.get(), FALSE);
}

// Sets the view up on a new controller, or says why it cannot be.
Result<void> start_view(const std::shared_ptr<ViewCore>& core, const PageViewRequest& request,
                        bool developer) {
  ICoreWebView2Controller* controller = core->controller.get();
  if (FAILED(controller->vtbl->get_CoreWebView2(controller, core->webview.put())) || !core->webview)
    return Error{"the page view has no web view"};
  ICoreWebView2* webview = core->webview.get();
  apply_settings(webview, developer);
  if (request.row.transparent) {
    // Alpha 0 shows the window's own (transparent) content through the page's background.
    if (auto controller2 = query<ICoreWebView2Controller2>(controller))
      controller2->vtbl->put_DefaultBackgroundColor(controller2.get(),
                                                    COREWEBVIEW2_COLOR{0, 0, 0, 0});
  }

  // The core holds the web view and the web view holds the handlers, so a strong capture would
  // close a cycle and keep the core from being freed.
  std::weak_ptr<ViewCore> weak = core;
  auto navigations = com::Callback<ICoreWebView2NavigationStartingEventHandler>::make(
      [](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
        return on_navigation(args);
      });
  auto messages = com::Callback<ICoreWebView2WebMessageReceivedEventHandler>::make(
      [weak](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* args) {
        return on_web_message(weak, args);
      });
  auto resources = com::Callback<ICoreWebView2WebResourceRequestedEventHandler>::make(
      [weak](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) {
        return on_resource_request(weak, args);
      });
  // The resource handler is called only for addresses that match a filter; this one covers every
  // path under the app origin.
  std::wstring filter = wide_from_utf8(std::string(app_origin) + "/*");
  // Each registration runs only if the one before succeeded, so `hr` ends as the first failure.
  HRESULT hr =
      webview->vtbl->add_NavigationStarting(webview, navigations.get(), &core->navigation_token);
  if (SUCCEEDED(hr))
    hr = webview->vtbl->add_WebMessageReceived(webview, messages.get(), &core->message_token);
  if (SUCCEEDED(hr))
    hr = webview->vtbl->add_WebResourceRequested(webview, resources.get(), &core->resource_token);
  if (SUCCEEDED(hr))
    hr = webview->vtbl->AddWebResourceRequestedFilter(webview, filter.c_str(),
                                                      COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
  if (FAILED(hr)) return Error{"the page view cannot reach its pages (" + hresult_text(hr) + ")"};

  // The page loads once the bridge is in place, so that it runs before any page script.
  std::wstring page = wide_from_utf8(std::string(app_origin) + std::string(request.row.path));
  // start_view may have returned by the time this runs, so a failure cannot go into its Result and
  // is written to stderr; the page is then not loaded.
  auto injected =
      com::Callback<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler>::make(
          [weak, page](HRESULT result, LPCWSTR) {
            std::shared_ptr<ViewCore> target = weak.lock();
            if (!target) return S_OK;
            if (FAILED(result))
              std::fprintf(stderr, "tidewell: the bridge was not installed in %s (%s)\n",
                           target->label.c_str(), hresult_text(result).c_str());
            else
              target->webview->vtbl->Navigate(target->webview.get(), page.c_str());
            return S_OK;
          });
  std::wstring script = wide_from_utf8(bridge_script_for(request.row.label));
  hr = webview->vtbl->AddScriptToExecuteOnDocumentCreated(webview, script.c_str(), injected.get());
  if (FAILED(hr)) return Error{"the bridge cannot be installed (" + hresult_text(hr) + ")"};
  // 1.0 is the engine's own starting factor, so nothing needs setting for it.
  if (request.zoom != 1.0) controller->vtbl->put_ZoomFactor(controller, request.zoom);
  controller->vtbl->put_IsVisible(controller, TRUE);
  return {};
}

}  // namespace

// The engine runs the script in frames too, hence the window.top test. encode_json quotes and
// escapes the label: `main` becomes const TWL_LABEL = "main"; and a quote inside a label cannot
// end the string. The braces keep the const out of the page's global scope.
std::string bridge_script_for(std::string_view label) {
  return "if (window === window.top && window.chrome && window.chrome.webview) {\n"
         "const TWL_LABEL = " +
         encode_json(Json(std::string(label))) + ";\n" + std::string(embedded_bridge_transport()) +
         "\n" + std::string(embedded_bridge_script()) + "\n}";
}

WebView2PageEngine::WebView2PageEngine(ComPtr<ICoreWebView2Environment> environment,
                                       DeveloperSwitches switches)
    : environment_(std::move(environment)), switches_(std::move(switches)) {}

// Returns before there is a view; `done` later receives the view or an Error.
void WebView2PageEngine::create_view(PageViewRequest request, ViewDone done) {
  auto core = std::make_shared<ViewCore>();
  core->environment = ComPtr<ICoreWebView2Environment>::share(environment_.get());
  core->parent = request.parent;
  core->label = std::string(request.row.label);
  core->ui_dir = switches_.ui_dir;
  // Copied, not moved, because the whole request moves into shared_request below and start_view
  // still reads it.
  core->on_message = request.on_message;
  core->post_to_ui = request.post_to_ui;
  bool developer = switches_.console;
  auto shared_request = std::make_shared<PageViewRequest>(std::move(request));
  // Both the engine's callback and the posted failure need `done`, so they share one.
  auto shared_done = std::make_shared<decltype(done)>(std::move(done));

  // Holds the core strongly, since no view exists yet to own it.
  auto created = com::Callback<Controller_CreatedHandler>::make(
      [core, shared_request, shared_done, developer](HRESULT result,
                                                     ICoreWebView2Controller* controller) {
        if (FAILED(result) || !controller) {
          (*shared_done)(Error{"the page view cannot be created (" + hresult_text(result) + ")"});
          return S_OK;
        }
        core->controller = ComPtr<ICoreWebView2Controller>::share(controller);
        if (Result<void> started = start_view(core, *shared_request, developer); !started) {
          // No view was made whose destructor would close the controller, so it is closed here.
          controller->vtbl->Close(controller);
          (*shared_done)(started.error());
          return S_OK;
        }
        auto view = std::make_unique<WebView2PageView>(core);
        // Sized before the hand-over, so the receiver gets a view that already fills its window.
        view->fit_to_parent();
        (*shared_done)(std::move(view));
        return S_OK;
      });
  // This result tells only whether the creation was started; its outcome comes with the callback.
  HRESULT hr = environment_->vtbl->CreateCoreWebView2Controller(environment_.get(), core->parent,
                                                                created.get());
  if (FAILED(hr)) {
    Error error{"the page view cannot be created (" + hresult_text(hr) + ")"};
    // `done` runs later, as it does on success.
    if (shared_request->post_to_ui)
      shared_request->post_to_ui([shared_done, error] { (*shared_done)(error); });
    else
      (*shared_done)(error);
  }
}

}  // namespace twl::wv2

#include "platform/linux/gui/shell.h"

#include <gdk/gdkx.h>

#include <cstdlib>
#include <cstring>

#include "core/app_metadata.h"
#include "core/bridge_envelope.h"
#include "core/shell_facilities.h"
#include "platform/linux/gui/bridge_reply.h"
#include "platform/linux/gui/facilities.h"
#include "platform/linux/gui/page_scheme.h"
#include "platform/linux/gui/tray_menu.h"

namespace twl {
namespace {

struct WindowRow {
  const char* path;
  const char* title;
  int width, height;
  bool centred, resizable, decorated, transparent, above, skip_taskbar;
};

// The window table. The island stays resizable for the window system: its size hints would
// otherwise stop the animation's native resizes; it has no frame to drag anyway.
constexpr WindowRow main_row{.path = "/",
                             .title = "TWL 控制台",
                             .width = 700,
                             .height = 550,
                             .centred = true,
                             .resizable = false,
                             .decorated = true,
                             .transparent = false,
                             .above = false,
                             .skip_taskbar = false};
constexpr WindowRow widget_row{.path = "/widget",
                               .title = "TWL Widget",
                               .width = 210,
                               .height = 36,
                               .centred = false,
                               .resizable = true,
                               .decorated = false,
                               .transparent = true,
                               .above = true,
                               .skip_taskbar = true};

const WindowRow& row_of(const ShellWindow& w) {
  return std::strcmp(w.label, "main") == 0 ? main_row : widget_row;
}

std::string bridge_source(const char* label, std::string& error) {
  GBytes* bytes = g_resources_lookup_data("/app/tidewell/shell/bridge.js",
                                          G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
  if (!bytes) {
    error = "the bridge script is missing from the executable";
    return {};
  }
  gsize size = 0;
  const char* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  std::string source = "const TWL_LABEL = " + encode_json(Json(label)) + ";\n";
  source.append(data, size);
  g_bytes_unref(bytes);
  return "{\n" + source + "\n}";
}

void open_externally(const char* uri) {
  if (!url_may_open(uri)) return;
  g_app_info_launch_default_for_uri(uri, nullptr, nullptr);
}

// The pages never leave the bundle; a link the user follows opens in the default browser.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      (is_page_uri(uri) || g_strcmp0(uri, "about:blank") == 0)) {
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  if (webkit_navigation_action_is_user_gesture(action) ||
      webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED)
    open_externally(uri);
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

gboolean on_context_menu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*,
                         gpointer) {
  return !developer_session();  // no reload or inspect menu for users
}

gboolean on_main_delete(GtkWidget* widget, GdkEvent*, gpointer) {
  gtk_widget_hide(widget);  // closing the panel only hides it
  return TRUE;
}

void update_native(ShellWindow* w) {
  GdkWindow* gdk = w->window ? gtk_widget_get_window(GTK_WIDGET(w->window)) : nullptr;
  w->xid = gdk && GDK_IS_X11_WINDOW(gdk) ? static_cast<NativeWindow>(GDK_WINDOW_XID(gdk)) : 0;
  if (w->window) w->scale = gtk_widget_get_scale_factor(GTK_WIDGET(w->window));
}

void on_realize(GtkWidget*, gpointer data) {
  update_native(static_cast<ShellWindow*>(data));
}
void on_show(GtkWidget*, gpointer data) {
  static_cast<ShellWindow*>(data)->visible = true;
}
void on_hide(GtkWidget*, gpointer data) {
  static_cast<ShellWindow*>(data)->visible = false;
}
void on_scale(GObject*, GParamSpec*, gpointer data) {
  update_native(static_cast<ShellWindow*>(data));
}
void on_destroy(GtkWidget*, gpointer data) {
  auto* w = static_cast<ShellWindow*>(data);
  w->visible = false;
  w->xid = 0;
  w->window = nullptr;
  w->view = nullptr;
}

struct ScriptMessageTarget {
  Shell* shell;
  ShellWindow* window;
  const Dispatcher* dispatcher;
};

}  // namespace

bool developer_session() {
  const char* value = std::getenv("TWL_DEV_CONSOLE");
  return value && std::strcmp(value, "1") == 0;
}

Shell::Shell(Host& host, const Dispatcher& dispatcher, const AutostartEntry& autostart)
    : host_(host), dispatcher_(dispatcher), autostart_(autostart) {}

bool Shell::create_windows(std::string& error) {
  // One context and one data manager for both windows: one origin, one local storage that
  // survives restarts.
  std::string data_dir =
      std::string(g_get_user_data_dir()) + "/" + app_metadata::identifier + "/webview";
  std::string cache_dir =
      std::string(g_get_user_cache_dir()) + "/" + app_metadata::identifier + "/webview";
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
      "base-data-directory", data_dir.c_str(), "base-cache-directory", cache_dir.c_str(), nullptr);
  context_ = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  if (!context_) {
    error = "the webview context cannot be created";
    return false;
  }
  webkit_web_context_set_cache_model(context_, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  if (GdkPixbuf* icon = load_app_icon(error)) {
    gtk_window_set_default_icon(icon);  // both windows show the application icon
    g_object_unref(icon);
  }
  error.clear();  // a missing icon stops the setup step, which reports it
  register_page_scheme(context_);

  // One settings object for both views. Their GPU layers stay on: without them the island's
  // transparent parts keep stale pixels.
  settings_ = webkit_settings_new();
  bool dev = developer_session();
  g_object_set(settings_, "enable-developer-extras", dev, "enable-write-console-messages-to-stdout",
               dev, "javascript-can-open-windows-automatically", FALSE, nullptr);

  for (auto& w : windows_)
    if (!create_window(w, error)) return false;
  return true;
}

bool Shell::create_window(ShellWindow& w, std::string& error) {
  const WindowRow& row = row_of(w);
  std::string source = bridge_source(w.label, error);
  if (source.empty()) return false;

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  if (!webkit_user_content_manager_register_script_message_handler_with_reply(content, "twl",
                                                                              nullptr)) {
    error = "the bridge cannot be registered";
    return false;
  }
  auto* target = new ScriptMessageTarget{this, &w, &dispatcher_};
  g_signal_connect(content, "script-message-with-reply-received::twl",
                   G_CALLBACK(on_script_message), target);
  if (const char* echo = std::getenv("TWL_BENCH_ECHO"); echo && std::strcmp(echo, "1") == 0) {
    // The benchmark's yardstick: a bare message echo in the same view as the bridge.
    webkit_user_content_manager_register_script_message_handler_with_reply(content, "echo",
                                                                           nullptr);
    g_signal_connect(content, "script-message-with-reply-received::echo",
                     G_CALLBACK(+[](WebKitUserContentManager*, JSCValue* value,
                                    WebKitScriptMessageReply* reply, gpointer) -> gboolean {
                       webkit_script_message_reply_return_value(reply, value);
                       return TRUE;
                     }),
                     nullptr);
  }
  WebKitUserScript* script =
      webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);

  // The second view is related to the first so that both share one web process.
  WebKitWebView* first = windows_[0].view;
  auto* object = static_cast<GObject*>(
      first ? g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", first, "user-content-manager",
                           content, "settings", settings_, nullptr)
            : g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, "user-content-manager",
                           content, "settings", settings_, nullptr));
  g_object_unref(content);
  if (!object) {
    error = "the webview cannot be created";
    return false;
  }
  w.view = WEBKIT_WEB_VIEW(object);
  g_signal_connect(w.view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(w.view, "context-menu", G_CALLBACK(on_context_menu), nullptr);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  w.window = GTK_WINDOW(window);
  gtk_window_set_title(w.window, row.title);
  gtk_window_set_default_size(w.window, row.width, row.height);
  gtk_window_set_resizable(w.window, row.resizable);
  gtk_window_set_decorated(w.window, row.decorated);
  gtk_window_set_keep_above(w.window, row.above);
  gtk_window_set_skip_taskbar_hint(w.window, row.skip_taskbar);
  gtk_window_set_skip_pager_hint(w.window, row.skip_taskbar);
  if (row.centred) gtk_window_set_position(w.window, GTK_WIN_POS_CENTER);
  if (!row.resizable) gtk_widget_set_size_request(GTK_WIDGET(w.view), row.width, row.height);
  if (row.transparent) {
    if (GdkVisual* visual = gdk_screen_get_rgba_visual(gtk_widget_get_screen(window)))
      gtk_widget_set_visual(window, visual);
    gtk_widget_set_app_paintable(window, TRUE);
    GdkRGBA clear{0, 0, 0, 0};
    webkit_web_view_set_background_color(w.view, &clear);
  }
  g_signal_connect(window, "realize", G_CALLBACK(on_realize), &w);
  g_signal_connect(window, "show", G_CALLBACK(on_show), &w);
  g_signal_connect(window, "hide", G_CALLBACK(on_hide), &w);
  g_signal_connect(window, "notify::scale-factor", G_CALLBACK(on_scale), &w);
  g_signal_connect(window, "destroy", G_CALLBACK(on_destroy), &w);
  // Realized while hidden: native code and the setup step need the handle before it shows.
  gtk_widget_realize(window);
  if (!row.resizable && row.decorated) {
    // Minimisable and closable, but neither resizable nor maximisable: the frame offers only
    // what the window table grants.
    gdk_window_set_functions(
        gtk_widget_get_window(window),
        static_cast<GdkWMFunction>(GDK_FUNC_MOVE | GDK_FUNC_MINIMIZE | GDK_FUNC_CLOSE));
  }
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(w.view));
  gtk_widget_show(GTK_WIDGET(w.view));

  std::string uri = std::string(page_origin) + row.path;
  webkit_web_view_load_uri(w.view, uri.c_str());
  return true;
}

void Shell::install_close_to_hide(std::string_view label) {
  if (GtkWindow* w = window(label))
    g_signal_connect(w, "delete-event", G_CALLBACK(on_main_delete), nullptr);
}

ShellWindow* Shell::find(std::string_view label) {
  for (auto& w : windows_)
    if (label == w.label && w.window) return &w;
  return nullptr;
}

GtkWindow* Shell::window(std::string_view label) {
  ShellWindow* w = find(label);
  return w ? w->window : nullptr;
}

void Shell::present(std::string_view label) {
  GtkWindow* w = window(label);
  if (!w) return;
  gtk_widget_show(GTK_WIDGET(w));
  gtk_window_deiconify(w);
  gtk_window_present(w);
}

NativeWindow Shell::native_window(std::string_view label) {
  for (auto& w : windows_)
    if (label == w.label) return w.xid.load();
  return 0;
}

std::optional<double> Shell::scale_factor(std::string_view label) {
  for (auto& w : windows_)
    if (label == w.label && w.xid.load() != 0) return w.scale.load();
  return std::nullopt;
}

bool Shell::is_visible(std::string_view label) {
  for (auto& w : windows_)
    if (label == w.label) return w.visible.load();
  return false;
}

void Shell::deliver(const std::string& event, const std::string& payload_json) {
  std::string script = "window.__TWL_DELIVER__ && window.__TWL_DELIVER__(" +
                       encode_json(Json(event)) + ", " + payload_json + ");";
  for (auto& w : windows_) {
    if (!w.view) continue;
    webkit_web_view_evaluate_javascript(w.view, script.c_str(), -1, nullptr, nullptr, nullptr,
                                        nullptr, nullptr);
  }
}

gboolean Shell::on_script_message(WebKitUserContentManager*, JSCValue* value,
                                  WebKitScriptMessageReply* reply, gpointer data) {
  auto* target = static_cast<ScriptMessageTarget*>(data);
  Shell& shell = *target->shell;
  ShellWindow& caller = *target->window;
  auto* pending = new BridgeReply(value, reply);

  // Only the bundle's own pages speak to the host.
  if (!caller.view || !is_page_uri(webkit_web_view_get_uri(caller.view))) {
    BridgeReply::send(pending, Answer::failure("not allowed"));
    return TRUE;
  }
  // The bridge script posts text; a page script may post anything.
  Envelope envelope = EnvelopeRejection{"malformed message: not text"};
  if (GBytes* bytes = jsc_value_is_string(value) ? jsc_value_to_string_as_bytes(value) : nullptr) {
    gsize size = 0;
    const char* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    envelope = parse_envelope(std::string_view(data ? data : "", size));
    g_bytes_unref(bytes);
  }
  if (auto* rejected = std::get_if<EnvelopeRejection>(&envelope)) {
    BridgeReply::send(pending, Answer::failure(rejected->text));
    return TRUE;
  }
  if (auto* emit = std::get_if<EmitEnvelope>(&envelope)) {
    shell.deliver(emit->event, encode_json(emit->payload));
    BridgeReply::send(pending, Answer::success());
    return TRUE;
  }
  const auto& [name, args] = std::get<InvokeEnvelope>(envelope);
  CallContext context{caller.label};
  bool known = target->dispatcher->dispatch(
      name, args, context, [pending](const Answer& answer) { BridgeReply::send(pending, answer); });
  if (known) return TRUE;
  if (is_shell_facility(name)) {
    run_shell_facility(shell, caller, name, args, pending);
    return TRUE;
  }
  BridgeReply::send(pending, Answer::failure(unknown_command_text(name)));
  return TRUE;
}

}  // namespace twl

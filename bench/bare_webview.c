/* The yardstick for the shell's benchmarks: one plain GTK window with one WebKitGTK view showing
 * a static page, mapped once the page has loaded. Nothing of the program is in it.
 *
 *   twl_bare_webview                      the bare program
 *   twl_bare_webview --floor DIR SCRIPT WIDTH HEIGHT
 *                                         a state's floor: the built pages in DIR at the island's
 *                                         route, SCRIPT (a stand-in for the host, run before any
 *                                         page script) answering in the page itself, in a
 *                                         transparent undecorated window of WIDTH x HEIGHT.
 * The rendering settings come from the environment, as the program's do. */
#include <gtk/gtk.h>
#include <stdlib.h>
#include <string.h>
#include <webkit2/webkit2.h>

static const char page[] =
    "<!doctype html><html><body style='margin:0;background:#000;color:#fff'>"
    "<div style='width:150px;height:34px;border-radius:17px;background:#222'>TWL</div>"
    "</body></html>";

static void on_load(WebKitWebView* view, WebKitLoadEvent event, gpointer window) {
  (void)view;
  if (event == WEBKIT_LOAD_FINISHED) gtk_widget_show_all(GTK_WIDGET(window));
}

static const char* type_of(const char* path) {
  const char* dot = strrchr(path, '.');
  if (dot && strcmp(dot, ".js") == 0) return "text/javascript";
  if (dot && strcmp(dot, ".css") == 0) return "text/css";
  if (dot && strcmp(dot, ".svg") == 0) return "image/svg+xml";
  if (dot && strcmp(dot, ".png") == 0) return "image/png";
  return "text/html";
}

/* Files of the built pages; any path outside assets/ is the one document. */
static void on_floor_request(WebKitURISchemeRequest* request, gpointer dir) {
  const char* path = webkit_uri_scheme_request_get_path(request);
  gboolean asset = path && strncmp(path, "/assets/", 8) == 0 && !strstr(path, "..");
  char* file = g_build_filename((const char*)dir, asset ? path + 1 : "index.html", NULL);
  gchar* contents = NULL;
  gsize length = 0;
  GError* error = NULL;
  if (!g_file_get_contents(file, &contents, &length, &error)) {
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
  } else {
    GInputStream* stream = g_memory_input_stream_new_from_data(contents, (gssize)length, g_free);
    webkit_uri_scheme_request_finish(request, stream, (gint64)length, type_of(file));
    g_object_unref(stream);
  }
  g_free(file);
}

static GtkWidget* floor_view(const char* dir, const char* script_file, GtkWidget* window) {
  gchar* source = NULL;
  if (!g_file_get_contents(script_file, &source, NULL, NULL)) {
    g_printerr("cannot read %s\n", script_file);
    exit(1);
  }
  WebKitWebContext* context = webkit_web_context_new_ephemeral();
  webkit_web_context_register_uri_scheme(context, "twl-floor", on_floor_request, g_strdup(dir),
                                         g_free);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "twl-floor");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "twl-floor");
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  WebKitUserScript* script =
      webkit_user_script_new(source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, NULL, NULL);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
  g_free(source);
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                            "user-content-manager", content, NULL));
  GdkVisual* visual = gdk_screen_get_rgba_visual(gtk_widget_get_screen(window));
  if (visual) gtk_widget_set_visual(window, visual);
  gtk_widget_set_app_paintable(window, TRUE);
  GdkRGBA clear = {0, 0, 0, 0};
  webkit_web_view_set_background_color(WEBKIT_WEB_VIEW(view), &clear);
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  gtk_window_set_keep_above(GTK_WINDOW(window), TRUE);
  return view;
}

int main(int argc, char** argv) {
  gdk_set_allowed_backends("x11");
  gtk_init(&argc, &argv);
  gboolean floor = argc == 6 && strcmp(argv[1], "--floor") == 0;
  if (argc > 1 && !floor) {
    g_printerr("usage: %s [--floor DIR SCRIPT WIDTH HEIGHT]\n", argv[0]);
    return 2;
  }
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), floor ? "floor webview" : "bare webview");
  if (floor)
    gtk_window_set_default_size(GTK_WINDOW(window), atoi(argv[4]), atoi(argv[5]));
  else
    gtk_window_set_default_size(GTK_WINDOW(window), 210, 36);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  GtkWidget* view = floor ? floor_view(argv[2], argv[3], window) : webkit_web_view_new();
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load), window);
  if (floor)
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "twl-floor://localhost/widget");
  else
    webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), page, "twl-bare://localhost/");
  gtk_main();
  return 0;
}

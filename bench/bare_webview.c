/* The yardstick for the shell's benchmarks: one plain GTK window with one WebKitGTK view showing
 * a static page, mapped once the page has loaded. Nothing of the program is in it. */
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

static const char page[] =
    "<!doctype html><html><body style='margin:0;background:#000;color:#fff'>"
    "<div style='width:150px;height:34px;border-radius:17px;background:#222'>TWL</div>"
    "</body></html>";

static void on_load(WebKitWebView *view, WebKitLoadEvent event, gpointer window) {
  (void)view;
  if (event == WEBKIT_LOAD_FINISHED) gtk_widget_show_all(GTK_WIDGET(window));
}

int main(int argc, char **argv) {
  gdk_set_allowed_backends("x11");
  gtk_init(&argc, &argv);
  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "bare webview");
  gtk_window_set_default_size(GTK_WINDOW(window), 210, 36);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  GtkWidget *view = webkit_web_view_new();
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load), window);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), page, "twl-bare://localhost/");
  gtk_main();
  return 0;
}

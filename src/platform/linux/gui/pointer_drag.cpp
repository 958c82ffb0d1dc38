#include "platform/linux/gui/pointer_drag.h"

namespace twl {
namespace {

struct Drag {
  GtkWindow* window;
  GdkSeat* seat;
  // Where the window and the pointer were at the start, root coordinates (GTK's pixels).
  int window_x, window_y, pointer_x, pointer_y;
  gulong handlers[4];
};

void end(Drag* drag) {
  for (gulong handler : drag->handlers) g_signal_handler_disconnect(drag->window, handler);
  gdk_seat_ungrab(drag->seat);
  delete drag;
}

gboolean on_motion(GtkWidget*, GdkEventMotion* event, gpointer data) {
  auto* drag = static_cast<Drag*>(data);
  gtk_window_move(drag->window, drag->window_x + static_cast<int>(event->x_root) - drag->pointer_x,
                  drag->window_y + static_cast<int>(event->y_root) - drag->pointer_y);
  return TRUE;
}

gboolean on_drag_release(GtkWidget*, GdkEventButton*, gpointer data) {
  end(static_cast<Drag*>(data));
  return TRUE;
}

gboolean on_grab_broken(GtkWidget*, GdkEvent*, gpointer data) {
  end(static_cast<Drag*>(data));
  return FALSE;
}

void on_unmap(GtkWidget*, gpointer data) {
  end(static_cast<Drag*>(data));
}

}  // namespace

bool primary_button_down(GdkDevice* pointer) {
  GdkModifierType state{};
  GdkScreen* screen = gdk_screen_get_default();
  GdkWindow* root = screen ? gdk_screen_get_root_window(screen) : nullptr;
  if (!pointer || !root) return false;
  gdk_device_get_state(pointer, root, nullptr, &state);
  return (state & GDK_BUTTON1_MASK) != 0;
}

void start_pointer_drag(GtkWindow* window) {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
  GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(GTK_WIDGET(window)));
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  if (!gdk || !pointer || !gtk_widget_get_mapped(GTK_WIDGET(window))) return;
  auto* drag = new Drag{window, seat, 0, 0, 0, 0, {}};
  gdk_window_get_root_origin(gdk, &drag->window_x, &drag->window_y);
  gdk_device_get_position(pointer, nullptr, &drag->pointer_x, &drag->pointer_y);
  gtk_widget_add_events(GTK_WIDGET(window), GDK_POINTER_MOTION_MASK | GDK_BUTTON_RELEASE_MASK);
  // Every pointer event goes to the window itself while the button is down, wherever the
  // pointer is (the page under it would otherwise take them).
  if (gdk_seat_grab(seat, gdk, GDK_SEAT_CAPABILITY_ALL_POINTING, FALSE, nullptr, nullptr, nullptr,
                    nullptr) != GDK_GRAB_SUCCESS) {
    delete drag;
    return;
  }
  // Released between the caller's look and the grab: that release went to the page, not here.
  if (!primary_button_down(pointer)) {
    gdk_seat_ungrab(seat);
    delete drag;
    return;
  }
  drag->handlers[0] = g_signal_connect(window, "motion-notify-event", G_CALLBACK(on_motion), drag);
  drag->handlers[1] =
      g_signal_connect(window, "button-release-event", G_CALLBACK(on_drag_release), drag);
  drag->handlers[2] =
      g_signal_connect(window, "grab-broken-event", G_CALLBACK(on_grab_broken), drag);
  drag->handlers[3] = g_signal_connect(window, "unmap", G_CALLBACK(on_unmap), drag);
}

}  // namespace twl

// The island commands on X11, through an Xlib connection of this module's own: GDK's connection
// belongs to the GTK thread, while animation threads move the window while that thread is busy.
//
// How the window-system rules map onto X11:
// - the window in front is the window manager's _NET_ACTIVE_WINDOW on the root (none: nothing
//   in front);
// - a popup menu ("#32768") is a window whose _NET_WM_WINDOW_TYPE lists _POPUP_MENU,
//   _DROPDOWN_MENU or _MENU; the desktop ("Progman", "WorkerW") one that lists _DESKTOP;
// - the monitor is the RandR monitor nearest the window, its full rectangle;
// - a window's outer rectangle is the rectangle of its frame (its ancestor that is a child of
//   the root) in root coordinates, X borders included;
// - a move-resize requests the outer position as given (north-west gravity, so the window
//   manager puts the frame's corner there) and the size less the frame, so the outer rectangle
//   lands where asked; X sizes are 1 to 32767 and positions 16-bit, so values are clamped;
// - the topmost band is _NET_WM_STATE_ABOVE, asked of the window manager, plus a raise.
#include "platform/linux/x11_window_control.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "core/island_window_zorder.h"

// Last: Xlibint.h (for the per-connection error hook) defines min and max as macros.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#include <X11/extensions/Xrandr.h>
#undef min
#undef max

namespace twl {
namespace {

// Errors on this connection (a window closed under an animation, say) are expected and quiet.
// The hook is per connection, so GDK's process-wide error handler stays as it is; the calls that
// failed return their failure.
Bool drop_error(Display*, XErrorEvent*, xError*) {
  return False;
}

enum AtomIndex {
  net_active_window,
  net_wm_window_type,
  type_popup_menu,
  type_dropdown_menu,
  type_menu,
  type_desktop,
  net_wm_state,
  state_above,
  net_frame_extents,
  atom_count
};

constexpr const char* atom_names[atom_count] = {
    "_NET_ACTIVE_WINDOW",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_POPUP_MENU",
    "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU",
    "_NET_WM_WINDOW_TYPE_MENU",
    "_NET_WM_WINDOW_TYPE_DESKTOP",
    "_NET_WM_STATE",
    "_NET_WM_STATE_ABOVE",
    "_NET_FRAME_EXTENTS",
};

int clamp_position(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, -32768, 32767));
}

unsigned clamp_size(std::int64_t value) {
  return static_cast<unsigned>(std::clamp<std::int64_t>(value, 1, 32767));
}

std::int32_t edge(std::int64_t value) {
  return static_cast<std::int32_t>(value);  // X coordinates and sizes are 16-bit: always fits
}

class X11WindowControl final : public WindowControl {
 public:
  ~X11WindowControl() override {
    if (display_) XCloseDisplay(display_);
  }

  std::optional<WindowFrame> read_frame(NativeWindow window) override {
    std::lock_guard lock(mutex_);
    Display* d = connection();
    if (!d || window == 0) return std::nullopt;
    return frame_of(d, static_cast<Window>(window), atoms_[net_frame_extents]);
  }

  void move_resize(NativeWindow window, const FrameInsets& insets,
                   const FrameRect& outer) override {
    std::lock_guard lock(mutex_);
    Display* d = connection();
    if (!d || window == 0) return;
    std::int64_t width = std::int64_t{outer.width} - insets.left - insets.right;
    std::int64_t height = std::int64_t{outer.height} - insets.top - insets.bottom;
    XMoveResizeWindow(d, static_cast<Window>(window), clamp_position(outer.x),
                      clamp_position(outer.y), clamp_size(width), clamp_size(height));
    XFlush(d);
  }

  std::optional<ForegroundWindow> foreground_window() override {
    std::lock_guard lock(mutex_);
    Display* d = connection();
    if (!d) return std::nullopt;
    Window root = DefaultRootWindow(d);
    std::vector<unsigned long> active = property(d, root, atoms_[net_active_window], XA_WINDOW);
    if (active.empty() || active[0] == 0) return std::nullopt;
    Window window = active[0];
    // A window that vanished since the window manager named it is no longer in front.
    std::optional<WindowFrame> frame = frame_of(d, window, atoms_[net_frame_extents]);
    if (!frame) return std::nullopt;

    ForegroundWindow foreground;
    foreground.rect = frame->outer;
    for (unsigned long type : property(d, window, atoms_[net_wm_window_type], XA_ATOM)) {
      if (type == atoms_[type_popup_menu] || type == atoms_[type_dropdown_menu] ||
          type == atoms_[type_menu]) {
        foreground.kind = ForegroundKind::PopupMenu;
        break;
      }
      if (type == atoms_[type_desktop]) {
        foreground.kind = ForegroundKind::Desktop;
        break;
      }
    }
    std::vector<ScreenRect> screens = monitors(d, root, randr_);
    foreground.monitor = screens[nearest_monitor(frame->outer, screens).value_or(0)];
    return foreground;
  }

  void raise_topmost(NativeWindow window) override {
    std::lock_guard lock(mutex_);
    Display* d = connection();
    if (!d || window == 0) return;
    Window w = static_cast<Window>(window);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(d, w, &attributes)) return;
    if (attributes.map_state != IsUnmapped) {
      // A mapped window asks the window manager, which owns its state from then on.
      XEvent event{};
      event.xclient.type = ClientMessage;
      event.xclient.window = w;
      event.xclient.message_type = atoms_[net_wm_state];
      event.xclient.format = 32;
      event.xclient.data.l[0] = 1;  // add
      event.xclient.data.l[1] = static_cast<long>(atoms_[state_above]);
      event.xclient.data.l[3] = 1;  // from an application
      XSendEvent(d, attributes.root, False, SubstructureRedirectMask | SubstructureNotifyMask,
                 &event);
    }
    XRaiseWindow(d, w);
    XFlush(d);
  }

 private:
  // Opened once, on first use; the caller holds mutex_.
  Display* connection() {
    if (opened_) return display_;
    opened_ = true;
    display_ = XOpenDisplay(nullptr);
    if (!display_) return nullptr;
    // RandR first: it registers its own error conversions, which the hook must replace.
    int event_base = 0, error_base = 0;
    randr_ = XRRQueryExtension(display_, &event_base, &error_base);
    for (int code = 1; code < 256; ++code) XESetWireToError(display_, code, drop_error);
    XInternAtoms(display_, const_cast<char**>(atom_names), atom_count, False, atoms_);
    return display_;
  }

  static std::optional<WindowFrame> frame_of(Display* d, Window window, Atom frame_extents) {
    XWindowAttributes client;
    if (!XGetWindowAttributes(d, window, &client)) return std::nullopt;
    Window top = window;
    for (;;) {
      Window root = 0, parent = 0, *children = nullptr;
      unsigned count = 0;
      if (!XQueryTree(d, top, &root, &parent, &children, &count)) return std::nullopt;
      if (children) XFree(children);
      if (parent == 0 || parent == root) break;
      top = parent;
    }
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(d, top, &root, &x, &y, &width, &height, &border, &depth)) {
      return std::nullopt;
    }
    // The client's place inside its frame, measured in the frame's own coordinates, so a move
    // by the window manager between the two reads cannot skew it.
    int inside_x = 0, inside_y = 0;
    Window child = 0;
    if (top != window &&
        !XTranslateCoordinates(d, window, top, 0, 0, &inside_x, &inside_y, &child)) {
      return std::nullopt;
    }
    std::int64_t outer_w = std::int64_t{width} + 2 * std::int64_t{border};
    std::int64_t outer_h = std::int64_t{height} + 2 * std::int64_t{border};
    std::int64_t client_w = std::int64_t{client.width} + 2 * client.border_width;
    std::int64_t client_h = std::int64_t{client.height} + 2 * client.border_width;
    WindowFrame frame;
    frame.outer = {x, y, edge(x + outer_w), edge(y + outer_h)};
    const int b = client.border_width;
    std::vector<unsigned long> extents;
    if (top != window) extents = property(d, window, frame_extents, XA_CARDINAL);
    if (extents.size() == 4) {
      // The window manager's own statement (left, right, top, bottom): one read, so a resize
      // in between cannot skew it.
      frame.insets = {edge(extents[0] + b), edge(extents[2] + b), edge(extents[1] + b),
                      edge(extents[3] + b)};
    } else if (top != window) {
      std::int64_t left = std::int64_t{inside_x} - b + border;
      std::int64_t top_inset = std::int64_t{inside_y} - b + border;
      frame.insets = {edge(left), edge(top_inset), edge(outer_w - left - client_w),
                      edge(outer_h - top_inset - client_h)};
    } else {
      frame.insets = {b, b, b, b};
    }
    return frame;
  }

  // A property of 32-bit items (windows, atoms); empty when absent or of another type.
  static std::vector<unsigned long> property(Display* d, Window window, Atom name, Atom type) {
    Atom actual_type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(d, window, name, 0, 64, False, type, &actual_type, &format, &count,
                           &remaining, &data) == Success &&
        actual_type == type && format == 32 && data) {
      auto* values = reinterpret_cast<unsigned long*>(data);
      items.assign(values, values + count);
    }
    if (data) XFree(data);
    return items;
  }

  static std::vector<ScreenRect> monitors(Display* d, Window root, bool randr) {
    std::vector<ScreenRect> screens;
    int major = 0, minor = 0;
    if (randr && XRRQueryVersion(d, &major, &minor) && (major > 1 || (major == 1 && minor >= 5))) {
      int count = 0;
      if (XRRMonitorInfo* info = XRRGetMonitors(d, root, True, &count)) {
        for (int i = 0; i < count; ++i) {
          screens.push_back(
              {info[i].x, info[i].y, info[i].x + info[i].width, info[i].y + info[i].height});
        }
        XRRFreeMonitors(info);
      }
    }
    if (screens.empty()) {  // no RandR monitors: the whole screen is the one monitor
      screens.push_back(
          {0, 0, DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d))});
    }
    return screens;
  }

  std::mutex mutex_;
  Display* display_ = nullptr;
  bool opened_ = false;
  bool randr_ = false;
  Atom atoms_[atom_count] = {};
};

}  // namespace

std::shared_ptr<WindowControl> make_x11_window_control() {
  return std::make_shared<X11WindowControl>();
}

}  // namespace twl

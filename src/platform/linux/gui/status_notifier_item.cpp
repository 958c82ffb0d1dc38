/*
 * Puts the program in the tray of StatusNotifierItem hosts by exporting two D-Bus objects, the
 * item and its menu, from one shared Item. Incoming calls and property reads go through on_method
 * and on_get_property, which look up the interface and then the member in static tables and run
 * the entry found on that Item. Replies are built from the item's current texts, so relabel stores
 * new texts first and then signals hosts to read again. Setup must export both objects before it
 * registers with the watcher, since a registered item can be queried at once. The Item is never
 * freed, because the exported objects, the name watch and the returned relabel function all keep
 * its address.
 */
#include "platform/linux/gui/status_notifier_item.h"

#include <unistd.h>

#include <cstring>
#include <span>

#include "core/app_metadata.h"

namespace twl {
namespace {

// A watcher that is given only a bus name looks for the item at this path, so it cannot be changed
// freely.
constexpr const char* item_path = "/StatusNotifierItem";
// Hosts learn this path from the item's Menu property; it must stay the path the menu object is
// exported at.
constexpr const char* menu_path = "/MenuBar";
// Ids start at 1 because dbusmenu keeps 0 for the root of the menu.
constexpr gint32 quit_menu_id = 1;

// The order of the two interfaces matters: setup exports the first at item_path and the second at
// menu_path by index. Names and signatures here must agree with the tables and the format strings
// below; a method declared here without a table entry is answered with UnknownMethod.
constexpr const char* introspection = R"xml(<node>
 <interface name="org.kde.StatusNotifierItem">
  <property name="Category" type="s" access="read"/>
  <property name="Id" type="s" access="read"/>
  <property name="Title" type="s" access="read"/>
  <property name="Status" type="s" access="read"/>
  <property name="WindowId" type="i" access="read"/>
  <property name="IconName" type="s" access="read"/>
  <property name="IconPixmap" type="a(iiay)" access="read"/>
  <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
  <property name="ItemIsMenu" type="b" access="read"/>
  <property name="Menu" type="o" access="read"/>
  <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
  <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
  <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
  <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
  <signal name="NewTitle"/>
  <signal name="NewIcon"/>
  <signal name="NewToolTip"/>
  <signal name="NewStatus"><arg name="status" type="s"/></signal>
 </interface>
 <interface name="com.canonical.dbusmenu">
  <property name="Version" type="u" access="read"/>
  <property name="TextDirection" type="s" access="read"/>
  <property name="Status" type="s" access="read"/>
  <property name="IconThemePath" type="as" access="read"/>
  <method name="GetLayout"><arg name="parentId" type="i" direction="in"/><arg name="recursionDepth" type="i" direction="in"/><arg name="propertyNames" type="as" direction="in"/><arg name="revision" type="u" direction="out"/><arg name="layout" type="(ia{sv}av)" direction="out"/></method>
  <method name="GetGroupProperties"><arg name="ids" type="ai" direction="in"/><arg name="propertyNames" type="as" direction="in"/><arg name="properties" type="a(ia{sv})" direction="out"/></method>
  <method name="GetProperty"><arg name="id" type="i" direction="in"/><arg name="name" type="s" direction="in"/><arg name="value" type="v" direction="out"/></method>
  <method name="Event"><arg name="id" type="i" direction="in"/><arg name="eventId" type="s" direction="in"/><arg name="data" type="v" direction="in"/><arg name="timestamp" type="u" direction="in"/></method>
  <method name="EventGroup"><arg name="events" type="a(isvu)" direction="in"/><arg name="idErrors" type="ai" direction="out"/></method>
  <method name="AboutToShow"><arg name="id" type="i" direction="in"/><arg name="needUpdate" type="b" direction="out"/></method>
  <method name="AboutToShowGroup"><arg name="ids" type="ai" direction="in"/><arg name="updatesNeeded" type="ai" direction="out"/><arg name="idErrors" type="ai" direction="out"/></method>
  <signal name="ItemsPropertiesUpdated"><arg name="updatedProps" type="a(ia{sv})"/><arg name="removedProps" type="a(ias)"/></signal>
  <signal name="LayoutUpdated"><arg name="revision" type="u"/><arg name="parent" type="i"/></signal>
 </interface>
</node>)xml";

// State behind both exported objects. Its address is handed to GDBus as callback data, so it must
// neither move nor be freed while they are exported.
struct Item {
  // Borrowed: no reference is taken here, yet each later signal and registration uses it.
  GDBusConnection* bus;
  // The bus name, kept so that the item can be registered again when a watcher comes back.
  std::string name;
  TrayTexts texts;
  GVariant* pixmaps;  // a(iiay), floating reference sunk
  // Borrowed from the caller; shown on ContextMenu, while hosts that draw the menu themselves use
  // the exported copy.
  GtkMenu* menu;
  TrayHandlers handlers;
  // Raised by each relabel and sent with the layout, so a host can tell whether the layout it
  // holds is out of date.
  guint32 layout_revision = 1;
};

// Icon pixels as the protocol wants them: ARGB32 in network byte order.
GVariant* icon_pixmaps(GdkPixbuf* icon) {
  // Makes a new pixbuf with four bytes a pixel whether or not the icon has alpha, so the loop can
  // rely on RGBA. Alpha already present is kept; otherwise each pixel becomes opaque.
  GdkPixbuf* rgba = gdk_pixbuf_add_alpha(icon, FALSE, 0, 0, 0);
  int width = gdk_pixbuf_get_width(rgba), height = gdk_pixbuf_get_height(rgba);
  int stride = gdk_pixbuf_get_rowstride(rgba);
  const guchar* pixels = gdk_pixbuf_read_pixels(rgba);
  GByteArray* argb = g_byte_array_sized_new(static_cast<guint>(width * height * 4));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Rows are found through the stride, because a pixbuf may pad its rows beyond width * 4
      // bytes.
      const guchar* p = pixels + y * stride + x * 4;
      // Moves alpha to the front byte by byte, which gives the same order on any machine: R, G, B,
      // A of 10, 20, 30, 255 becomes 255, 10, 20, 30.
      guchar out[4] = {p[3], p[0], p[1], p[2]};
      g_byte_array_append(argb, out, 4);
    }
  }
  g_object_unref(rgba);
  // Hands the buffer over without a copy and frees the array; the variant then takes its own
  // reference, so the one held here can be dropped.
  GBytes* bytes = g_byte_array_free_to_bytes(argb);
  GVariant* data = g_variant_new_from_bytes(G_VARIANT_TYPE("ay"), bytes, TRUE);
  g_bytes_unref(bytes);
  GVariantBuilder list;
  g_variant_builder_init(&list, G_VARIANT_TYPE("a(iiay)"));
  g_variant_builder_add(&list, "(ii@ay)", width, height, data);
  // Sinking the floating reference makes the list belong to the item; otherwise the first reply
  // built from it would consume it.
  return g_variant_ref_sink(g_variant_builder_end(&list));
}

// Properties of one menu entry as a floating a{sv}, which the caller must put in a container or
// sink. Id 0 is the root, marked as having a submenu; any other id gets the quit entry's
// properties, with the label taken from the current texts.
GVariant* menu_item_properties(const Item& item, gint32 id) {
  GVariantBuilder props;
  g_variant_builder_init(&props, G_VARIANT_TYPE("a{sv}"));
  if (id == 0) {
    g_variant_builder_add(&props, "{sv}", "children-display", g_variant_new_string("submenu"));
  } else {
    g_variant_builder_add(&props, "{sv}", "label", g_variant_new_string(item.texts.quit.c_str()));
    g_variant_builder_add(&props, "{sv}", "enabled", g_variant_new_boolean(TRUE));
    g_variant_builder_add(&props, "{sv}", "visible", g_variant_new_boolean(TRUE));
  }
  return g_variant_builder_end(&props);
}

// Builds the whole tree from the inside out: the root (0, properties, children) has one child, a
// variant holding (1, properties, empty list). The child's own list must be present even when
// empty, as the type demands it.
GVariant* menu_layout(const Item& item) {
  GVariantBuilder children;
  g_variant_builder_init(&children, G_VARIANT_TYPE("av"));
  GVariantBuilder none;
  g_variant_builder_init(&none, G_VARIANT_TYPE("av"));
  g_variant_builder_add(
      &children, "v",
      g_variant_new("(i@a{sv}@av)", quit_menu_id, menu_item_properties(item, quit_menu_id),
                    g_variant_builder_end(&none)));
  return g_variant_new("(i@a{sv}@av)", 0, menu_item_properties(item, 0),
                       g_variant_builder_end(&children));
}

void popup_at(Item* item, int x, int y) {
  GdkWindow* root = gdk_get_default_root_window();
  int scale = gdk_window_get_scale_factor(root);
  // The host's coordinates are taken as device pixels while GDK works in scaled ones: at scale 2,
  // (1900, 1060) becomes (950, 530). The menu's top left corner is placed on that point.
  GdkRectangle at{x / scale, y / scale, 1, 1};
  gtk_menu_popup_at_rect(item->menu, root, &at, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST,
                         nullptr);
}

// Answers with an empty tuple, for calls the item accepts but does nothing with. Without a reply
// the host would wait until its call timed out.
void return_nothing(Item&, GVariant*, GDBusMethodInvocation* invocation) {
  g_dbus_method_invocation_return_value(invocation, nullptr);
}

// Hosts also report events such as hovering or opening, so both the id and the event name must
// match before the program is told to quit.
bool quit_clicked(gint32 id, const gchar* event) {
  return id == quit_menu_id && g_strcmp0(event, "clicked") == 0;
}

// What each interface answers, by name. The bus checks a call's name and arguments against the
// introspection data before it gets here.
struct Method {
  const char* name;
  // Must answer the invocation exactly once on every path, errors included.
  void (*run)(Item& item, GVariant* parameters, GDBusMethodInvocation* invocation);
};

struct Property {
  const char* name;
  // Returns either a floating variant or a reference of its own, since GDBus takes one over; that
  // is why IconPixmap adds a reference to the stored pixmaps before returning them.
  GVariant* (*get)(const Item& item);
};

// Calls on the item itself. Secondary clicks and scrolling are accepted without effect.
const Method item_methods[] = {
    {"Activate",
     [](Item& item, GVariant*, GDBusMethodInvocation* invocation) {
       // The reply is sent before the handler runs, so the host does not wait for whatever the
       // click sets off.
       g_dbus_method_invocation_return_value(invocation, nullptr);
       item.handlers.left_click();
     }},
    {"ContextMenu",
     [](Item& item, GVariant* parameters, GDBusMethodInvocation* invocation) {
       gint32 x = 0, y = 0;
       g_variant_get(parameters, "(ii)", &x, &y);
       // Answered first here too, so that opening the menu does not hold up the host.
       g_dbus_method_invocation_return_value(invocation, nullptr);
       popup_at(&item, x, y);
     }},
    {"SecondaryActivate", return_nothing},
    {"Scroll", return_nothing},
};

// Title and tooltip are read from the item on each request, so they follow a relabel. ItemIsMenu
// is false so that hosts send Activate on a left click instead of opening the menu.
const Property item_properties[] = {
    {"Category", [](const Item&) { return g_variant_new_string("ApplicationStatus"); }},
    {"Id", [](const Item&) { return g_variant_new_string(app_metadata::identifier); }},
    {"Title", [](const Item& item) { return g_variant_new_string(item.texts.tooltip.c_str()); }},
    {"Status", [](const Item&) { return g_variant_new_string("Active"); }},
    {"WindowId", [](const Item&) { return g_variant_new_int32(0); }},
    {"IconName", [](const Item&) { return g_variant_new_string(""); }},
    {"IconPixmap", [](const Item& item) { return g_variant_ref(item.pixmaps); }},
    {"ToolTip",
     [](const Item& item) {
       return g_variant_new("(s@a(iiay)ss)", "", g_variant_ref(item.pixmaps),
                            item.texts.tooltip.c_str(), "");
     }},
    {"ItemIsMenu", [](const Item&) { return g_variant_new_boolean(FALSE); }},
    {"Menu", [](const Item&) { return g_variant_new_object_path(menu_path); }},
};

// The dbusmenu side, for hosts that draw the menu themselves. Clicks arrive here as events and
// lead to the same menu_item handler as the GTK menu's.
const Method menu_methods[] = {
    {"GetLayout",
     [](Item& item, GVariant*, GDBusMethodInvocation* invocation) {
       // The revision goes out with the tree it describes; after one relabel a host gets 2 with
       // the new label.
       g_dbus_method_invocation_return_value(
           invocation, g_variant_new("(u@(ia{sv}av))", item.layout_revision, menu_layout(item)));
     }},
    {"GetGroupProperties",
     [](Item& item, GVariant* parameters, GDBusMethodInvocation* invocation) {
       GVariantIter* ids = nullptr;
       // Only the ids are unpacked. The requested property names are skipped and each known id is
       // answered with its full set, while unknown ids are left out of the reply.
       g_variant_get(parameters, "(aias)", &ids, nullptr);
       GVariantBuilder out;
       g_variant_builder_init(&out, G_VARIANT_TYPE("a(ia{sv})"));
       gint32 id = 0;
       while (g_variant_iter_next(ids, "i", &id))
         if (id == 0 || id == quit_menu_id)
           g_variant_builder_add(&out, "(i@a{sv})", id, menu_item_properties(item, id));
       g_variant_iter_free(ids);
       g_dbus_method_invocation_return_value(
           invocation, g_variant_new("(@a(ia{sv}))", g_variant_builder_end(&out)));
     }},
    {"GetProperty",
     [](Item& item, GVariant* parameters, GDBusMethodInvocation* invocation) {
       gint32 id = 0;
       const gchar* name = nullptr;
       g_variant_get(parameters, "(i&s)", &id, &name);
       GVariant* props = menu_item_properties(item, id);
       // Gives a reference of its own, so the value stays valid after the dictionary is released
       // on the next line.
       GVariant* value = g_variant_lookup_value(props, name, nullptr);
       // The dictionary is still floating; sinking it first turns that into a real reference,
       // which the unref then frees.
       g_variant_unref(g_variant_ref_sink(props));
       if (!value) {
         g_dbus_method_invocation_return_dbus_error(invocation, "com.canonical.dbusmenu.Error",
                                                    "no such property");
         return;
       }
       // The reply adds its own reference to the value, so the one from the lookup is still to be
       // dropped.
       g_dbus_method_invocation_return_value(invocation, g_variant_new("(v)", value));
       g_variant_unref(value);
     }},
    {"Event",
     [](Item& item, GVariant* parameters, GDBusMethodInvocation* invocation) {
       gint32 id = 0;
       const gchar* event = nullptr;
       g_variant_get(parameters, "(i&svu)", &id, &event, nullptr, nullptr);
       // Replies before acting, as quitting may take the connection down with it.
       g_dbus_method_invocation_return_value(invocation, nullptr);
       if (quit_clicked(id, event)) item.handlers.menu_item(tray_quit_id);
     }},
    {"EventGroup",
     [](Item& item, GVariant* parameters, GDBusMethodInvocation* invocation) {
       GVariantIter* events = nullptr;
       g_variant_get(parameters, "(a(isvu))", &events);
       gint32 id = 0;
       const gchar* event = nullptr;
       bool quit = false;
       // Folds the batch into one flag, so two quit clicks in a group still call the handler once,
       // and only after the reply.
       while (g_variant_iter_next(events, "(i&svu)", &id, &event, nullptr, nullptr))
         quit = quit || quit_clicked(id, event);
       g_variant_iter_free(events);
       g_dbus_method_invocation_return_value(
           invocation,
           g_variant_new("(@ai)", g_variant_new_array(G_VARIANT_TYPE_INT32, nullptr, 0)));
       if (quit) item.handlers.menu_item(tray_quit_id);
     }},
    {"AboutToShow",
     [](Item&, GVariant*, GDBusMethodInvocation* invocation) {
       // False means the host need not fetch the layout again before showing it: changes are
       // already announced by relabel.
       g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", FALSE));
     }},
    {"AboutToShowGroup",
     [](Item&, GVariant*, GDBusMethodInvocation* invocation) {
       GVariant* empty = g_variant_new_array(G_VARIANT_TYPE_INT32, nullptr, 0);
       GVariant* empty2 = g_variant_new_array(G_VARIANT_TYPE_INT32, nullptr, 0);
       g_dbus_method_invocation_return_value(invocation, g_variant_new("(@ai@ai)", empty, empty2));
     }},
};

const Property menu_properties[] = {
    {"Version", [](const Item&) { return g_variant_new_uint32(3); }},
    {"TextDirection", [](const Item&) { return g_variant_new_string("ltr"); }},
    {"Status", [](const Item&) { return g_variant_new_string("normal"); }},
    {"IconThemePath", [](const Item&) { return g_variant_new_strv(nullptr, 0); }},
};

// Joins an interface name to its tables. The spans only view the static arrays above, so nothing
// is copied or owned.
struct Interface {
  const char* name;
  std::span<const Method> methods;
  std::span<const Property> properties;
};

const Interface interfaces[] = {
    {"org.kde.StatusNotifierItem", item_methods, item_properties},
    {"com.canonical.dbusmenu", menu_methods, menu_properties},
};

// Linear search by name, null when absent; it serves interfaces, methods and properties alike.
// Callers passing a plain array must name the type, because a span's element type is not deduced
// from an array.
template <typename Entry>
const Entry* named(std::span<const Entry> entries, const gchar* name) {
  for (const auto& entry : entries)
    if (g_strcmp0(entry.name, name) == 0) return &entry;
  return nullptr;
}

void on_method(GDBusConnection*, const gchar*, const gchar*, const gchar* interface,
               const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
               gpointer data) {
  // Two lookups, interface then method, because both objects share this callback and both
  // interfaces could use the same member name, as they do with the Status property.
  const auto* found = named<Interface>(interfaces, interface);
  const auto* entry = found ? named(found->methods, method) : nullptr;
  if (!entry) {
    g_dbus_method_invocation_return_dbus_error(
        invocation, "org.freedesktop.DBus.Error.UnknownMethod", "unknown method");
    return;
  }
  entry->run(*static_cast<Item*>(data), parameters, invocation);
}

GVariant* on_get_property(GDBusConnection*, const gchar*, const gchar*, const gchar* interface,
                          const gchar* property, GError** error, gpointer data) {
  const auto* found = named<Interface>(interfaces, interface);
  const auto* entry = found ? named(found->properties, property) : nullptr;
  if (!entry) {
    // GDBus expects the error to be set whenever null is returned.
    g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "unknown property %s",
                property);
    return nullptr;
  }
  return entry->get(*static_cast<const Item*>(data));
}

// Serves both objects. There is no setter, in line with the introspection data, where each
// property is read-only.
const GDBusInterfaceVTable vtable{on_method, on_get_property, nullptr, {}};

// Sends the registration without waiting: no callback is given, so a refusal goes unnoticed. Setup
// makes its own blocking call instead, where the outcome matters.
void register_with_watcher(Item* item) {
  g_dbus_connection_call(item->bus, sni_watcher_name, "/StatusNotifierWatcher", sni_watcher_name,
                         "RegisterStatusNotifierItem", g_variant_new("(s)", item->name.c_str()),
                         nullptr, G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr, nullptr);
}

// Broadcasts to all listeners, as no destination is given. Floating parameters are consumed; null
// means a signal without arguments.
void emit(const Item& item, const char* path, const char* interface, const char* signal,
          GVariant* parameters) {
  g_dbus_connection_emit_signal(item.bus, nullptr, path, interface, signal, parameters, nullptr);
}

// New texts: the item's title and tooltip, and the menu item's label, each signalled to hosts.
void relabel(Item& item, const TrayTexts& texts) {
  // Must come before the signals: NewTitle and NewToolTip carry no text, so hosts answer them by
  // reading the properties, which come from here.
  item.texts = texts;
  emit(item, item_path, "org.kde.StatusNotifierItem", "NewTitle", nullptr);
  emit(item, item_path, "org.kde.StatusNotifierItem", "NewToolTip", nullptr);
  GVariantBuilder updated;
  g_variant_builder_init(&updated, G_VARIANT_TYPE("a(ia{sv})"));
  // This signal carries the new label itself, unlike the two above.
  g_variant_builder_add(&updated, "(i@a{sv})", quit_menu_id,
                        menu_item_properties(item, quit_menu_id));
  emit(item, menu_path, "com.canonical.dbusmenu", "ItemsPropertiesUpdated",
       g_variant_new("(@a(ia{sv})@a(ias))", g_variant_builder_end(&updated),
                     g_variant_new_array(G_VARIANT_TYPE("(ias)"), nullptr, 0)));
  // Raises the revision before sending it, so the first relabel announces 2 and a following
  // GetLayout answers with 2. The 0 names the root, meaning the whole menu changed.
  emit(item, menu_path, "com.canonical.dbusmenu", "LayoutUpdated",
       g_variant_new("(ui)", ++item.layout_revision, 0));
}

void on_watcher_appeared(GDBusConnection*, const gchar*, const gchar*, gpointer data) {
  // A watcher that starts (or restarts) later learns of the item too.
  register_with_watcher(static_cast<Item*>(data));
}

}  // namespace

// Asks the bus whether the name has an owner, blocking for up to two seconds. An error or a
// timeout counts as no watcher.
bool status_notifier_watcher_present(GDBusConnection* bus) {
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
      g_variant_new("(s)", sni_watcher_name), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 2000,
      nullptr, nullptr);
  if (!reply) return false;
  gboolean owned = FALSE;
  g_variant_get(reply, "(b)", &owned);
  g_variant_unref(reply);
  return owned;
}

Result<TrayRelabel> create_status_notifier_item(GDBusConnection* bus, GdkPixbuf* icon,
                                                const TrayTexts& texts, GtkMenu* menu,
                                                const TrayHandlers& handlers) {
  GError* failure = nullptr;
  // Builds the error from the failed step and, when GLib gave a reason, appends it after a colon.
  // It reads the failure variable by reference, so it reports the latest call.
  auto fail = [&](const char* what) -> Result<TrayRelabel> {
    Error error{std::string(what) + (failure ? std::string(": ") + failure->message : "")};
    g_clear_error(&failure);
    return error;
  };
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(introspection, &failure);
  if (!node) return fail("the tray item description is invalid");
  // The process id keeps names of different processes apart: process 4242 asks for
  // org.kde.StatusNotifierItem-4242-1.
  std::string name = "org.kde.StatusNotifierItem-" + std::to_string(::getpid()) + "-1";
  auto* item = new Item{bus, name, texts, icon_pixmaps(icon), menu, handlers};
  if (!g_dbus_connection_register_object(bus, item_path, node->interfaces[0], &vtable, item,
                                         nullptr, &failure) ||
      !g_dbus_connection_register_object(bus, menu_path, node->interfaces[1], &vtable, item,
                                         nullptr, &failure))
    return fail("the tray item cannot be exported");
  // This call and the registration below each block for up to two seconds.
  GVariant* owned = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
      g_variant_new("(su)", name.c_str(), 4u /* do not queue */), G_VARIANT_TYPE("(u)"),
      G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, &failure);
  if (!owned) return fail("the tray item name cannot be owned");
  g_variant_unref(owned);
  // Waits for the answer, so that a refusal reaches the caller as an error.
  GVariant* registered =
      g_dbus_connection_call_sync(bus, sni_watcher_name, "/StatusNotifierWatcher", sni_watcher_name,
                                  "RegisterStatusNotifierItem", g_variant_new("(s)", name.c_str()),
                                  nullptr, G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, &failure);
  if (!registered) return fail("the tray host refused the item");
  g_variant_unref(registered);
  // Calls back from the main loop each time the watcher's name gains an owner, including once at
  // the start if it has one already, so the item is then registered a second time. The watch's id
  // is not kept, so it holds the item's address for good.
  g_bus_watch_name_on_connection(bus, sni_watcher_name, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                 on_watcher_appeared, nullptr, item, nullptr);
  // The item lives until the process ends, as the relabel that holds it.
  return TrayRelabel([item](const TrayTexts& next) { relabel(*item, next); });
}

}  // namespace twl

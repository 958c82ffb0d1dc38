#pragma once
// Moves a window that no window manager moves (override-redirect) with the pointer, from now
// until the button is released: the drag the window manager does for a managed window.
#include <gtk/gtk.h>

namespace twl {

// Does nothing when the pointer cannot be grabbed (another grab holds it, the window is not
// shown). The drag ends on release, on a lost grab, or when the window goes.
void start_pointer_drag(GtkWindow* window);

}  // namespace twl

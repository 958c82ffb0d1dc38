#pragma once
// Moves a window that no window manager moves (override-redirect) with the pointer, from now
// until the button is released: the drag the window manager does for a managed window.
#include <gtk/gtk.h>

namespace twl {

// Whether the primary button is held now, as the display server says (not as the last event
// said): a drag must start only while it is.
bool primary_button_down(GdkDevice* pointer);

// Does nothing when the pointer cannot be grabbed (another grab holds it, the window is not
// shown, the button already released). The drag ends on release, on a lost grab, or when the window
// goes.
void start_pointer_drag(GtkWindow* window);

}  // namespace twl

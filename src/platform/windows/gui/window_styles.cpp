/*
 * Turns the flags of a window table row into the two native style words: a common base, then bits
 * for each flag. It only computes values and touches no window.
 */
#include "platform/windows/gui/window_styles.h"

#include <windows.h>

namespace twl {

NativeWindowStyle native_window_style(const WindowRow& row) {
  DWORD style = WS_CLIPCHILDREN | WS_MINIMIZEBOX;
  if (row.decorated) {
    style |= WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    if (row.resizable) style |= WS_THICKFRAME | WS_MAXIMIZEBOX;
  } else {
    style |= WS_POPUP;
  }
  DWORD ex_style = 0;
  if (row.above) ex_style |= WS_EX_TOPMOST;
  if (row.skip_taskbar)
    ex_style |= WS_EX_TOOLWINDOW;
  else
    ex_style |= WS_EX_APPWINDOW;
  if (row.transparent) ex_style |= WS_EX_NOREDIRECTIONBITMAP;
  return {style, ex_style};
}

}  // namespace twl

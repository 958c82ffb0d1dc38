/*
 * Joins the calling thread to the multithreaded apartment once, remembered in a thread-local flag.
 */
#include "platform/windows/com_for_thread.h"

#include <objbase.h>

namespace twl {

void ensure_com_for_thread() {
  thread_local bool initialised = false;
  if (initialised) return;
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  initialised = true;
}

}  // namespace twl

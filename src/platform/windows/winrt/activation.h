#pragma once
// Where Windows Runtime calls run and how a runtime class is reached.
#include <windows.h>

#include <functional>

namespace twl {

// Runs `work` in the multithreaded apartment: on the calling thread when it is in it or can join
// it, else (a single-threaded apartment such as the window thread's) on a short thread of its
// own, waited for. The runtime's blocking waits must never hold up a window thread.
void in_multithreaded_apartment(const std::function<void()>& work);

// The statics interface `statics_iid` of the runtime class `class_name` into `factory`, or the
// failure (REGDB_E_CLASSNOTREG when the system has no such class).
HRESULT activation_factory(const char* class_name, const GUID& statics_iid, void** factory);

}  // namespace twl

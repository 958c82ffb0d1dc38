#include "platform/windows/winrt/activation.h"

#include <roapi.h>

#include <thread>

#include "platform/windows/winrt/hstring.h"

namespace twl {
namespace {

// Once per thread, for the thread's whole life (the runtime's worker threads never end).
bool joined_multithreaded_apartment() {
  thread_local const bool joined = SUCCEEDED(RoInitialize(RO_INIT_MULTITHREADED));
  return joined;
}

}  // namespace

void in_multithreaded_apartment(const std::function<void()>& work) {
  if (joined_multithreaded_apartment()) {
    work();
    return;
  }
  std::thread worker([&work] {
    bool joined = SUCCEEDED(RoInitialize(RO_INIT_MULTITHREADED));
    if (joined) work();
    if (joined) RoUninitialize();
  });
  worker.join();
}

HRESULT activation_factory(const char* class_name, const GUID& statics_iid, void** factory) {
  *factory = nullptr;
  Hstring name = Hstring::from_utf8(class_name);
  if (!name.get()) return E_OUTOFMEMORY;
  HRESULT result = RoGetActivationFactory(name.get(), statics_iid, factory);
  if (result == CO_E_NOTINITIALIZED) {
    // A thread that never joined an apartment: join the process-wide one and ask again.
    CO_MTA_USAGE_COOKIE cookie = nullptr;
    if (SUCCEEDED(CoIncrementMTAUsage(&cookie)))
      result = RoGetActivationFactory(name.get(), statics_iid, factory);
  }
  if (FAILED(result)) *factory = nullptr;
  return result;
}

}  // namespace twl

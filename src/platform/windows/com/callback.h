#pragma once
// Our own handler objects for the other side to call: IUnknown answering the handler's own
// interface id, a reference count shared with the caller, and Invoke.
#include <atomic>
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/windows/com/com_ptr.h"
#include "platform/windows/com/interface.h"

namespace twl::com {

template <class Iface, class Vtbl = std::remove_cvref_t<decltype(*std::declval<Iface>().vtbl)>>
class Callback;

// A handler of interface `Iface` (an Object on a CallbackVtbl, with its `iid`) whose Invoke calls
// `fn`, on whichever thread the other side calls it.
template <class Iface, class... Args>
class Callback<Iface, CallbackVtbl<Args...>> {
 public:
  using Fn = std::function<HRESULT(Args...)>;

  // A new object holding one reference, the caller's.
  static ComPtr<Iface> make(Fn fn) {
    auto* state = new State;
    state->object.iface.vtbl = &vtbl;
    state->object.state = state;
    state->fn = std::move(fn);
    return ComPtr<Iface>::adopt(&state->object.iface);
  }

 private:
  struct State;
  // Standard layout, so the interface pointer is the object's address.
  struct Body {
    Iface iface;
    State* state;
  };
  static_assert(std::is_standard_layout_v<Body>);
  struct State {
    Body object;
    std::atomic<ULONG> refs{1};
    Fn fn;
  };

  static State* state_of(void* self) { return static_cast<Body*>(self)->state; }

  static HRESULT STDMETHODCALLTYPE query_interface(void* self, REFIID id, void** out) {
    if (!out) return E_POINTER;
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, Iface::iid)) {
      add_ref(self);
      *out = self;
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  static ULONG STDMETHODCALLTYPE add_ref(void* self) { return ++state_of(self)->refs; }
  static ULONG STDMETHODCALLTYPE release(void* self) {
    State* state = state_of(self);
    ULONG left = --state->refs;
    if (left == 0) delete state;
    return left;
  }
  static HRESULT STDMETHODCALLTYPE invoke(void* self, Args... args) {
    try {
      State* state = state_of(self);
      return state->fn ? state->fn(args...) : S_OK;
    } catch (...) {
      return E_FAIL;  // nothing may unwind into the other side
    }
  }

  static constexpr CallbackVtbl<Args...> vtbl{{query_interface, add_ref, release}, invoke};
};

}  // namespace twl::com

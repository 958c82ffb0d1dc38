#pragma once
// Holding the engine's interfaces and handing it our own handler objects.
#include <objbase.h>

#include <atomic>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/windows/hresult_code.h"
#include "platform/windows/webview2/webview2_abi.h"

namespace twl::wv2 {

// "error 0x80004005", for the texts that report a failed call.
inline std::string hresult_text(HRESULT hr) {
  return "error " + hresult_code(hr);
}

// An owning reference to one of the engine's interfaces: released when it goes.
template <class T>
class Ref {
 public:
  Ref() = default;
  ~Ref() { reset(); }
  Ref(const Ref& other) : p_(other.p_) {
    if (p_) p_->lpVtbl->AddRef(p_);
  }
  Ref(Ref&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  Ref& operator=(Ref other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }
  // Takes over the reference the caller holds.
  static Ref adopt(T* p) {
    Ref r;
    r.p_ = p;
    return r;
  }
  // Adds a reference of its own.
  static Ref share(T* p) {
    if (p) p->lpVtbl->AddRef(p);
    return adopt(p);
  }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // For the out parameter of a call that makes the object: drops what was held first.
  T** put() {
    reset();
    return &p_;
  }
  void reset() {
    if (p_) p_->lpVtbl->Release(p_);
    p_ = nullptr;
  }

 private:
  T* p_ = nullptr;
};

// Another interface of the same object; empty when it has none.
template <class To, class From>
Ref<To> query(From* from) {
  Ref<To> to;
  if (from) {
    void* out = nullptr;
    if (SUCCEEDED(from->lpVtbl->QueryInterface(from, To::iid, &out)))
      to = Ref<To>::adopt(static_cast<To*>(out));
  }
  return to;
}

// A string the engine allocated, freed with CoTaskMemFree.
struct EngineText {
  LPWSTR text = nullptr;
  EngineText() = default;
  EngineText(const EngineText&) = delete;
  EngineText& operator=(const EngineText&) = delete;
  ~EngineText() { CoTaskMemFree(text); }
};

template <class Iface, class Vtbl = std::remove_cvref_t<decltype(*std::declval<Iface>().lpVtbl)>>
class Callback;

// Our handler object for the engine: IUnknown answering its own interface id, a reference count
// shared with the engine, and Invoke calling `fn` (on the UI thread, where the engine calls).
template <class Iface, class... Args>
class Callback<Iface, CallbackVtbl<Iface, Args...>> {
 public:
  using Fn = std::function<HRESULT(Args...)>;

  // A new object holding one reference, the caller's.
  static Ref<Iface> make(Fn fn) {
    auto* state = new State;
    state->object.iface.lpVtbl = &vtbl;
    state->object.state = state;
    state->fn = std::move(fn);
    return Ref<Iface>::adopt(&state->object.iface);
  }

 private:
  struct State;
  // Standard layout, so the interface pointer is the object's address.
  struct Object {
    Iface iface;
    State* state;
  };
  static_assert(std::is_standard_layout_v<Object>);
  struct State {
    Object object;
    std::atomic<ULONG> refs{1};
    Fn fn;
  };

  static State* state_of(Iface* self) { return reinterpret_cast<Object*>(self)->state; }

  static HRESULT STDMETHODCALLTYPE query_interface(Iface* self, REFIID id, void** out) {
    if (!out) return E_POINTER;
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, Iface::iid)) {
      add_ref(self);
      *out = self;
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  static ULONG STDMETHODCALLTYPE add_ref(Iface* self) { return ++state_of(self)->refs; }
  static ULONG STDMETHODCALLTYPE release(Iface* self) {
    State* state = state_of(self);
    ULONG left = --state->refs;
    if (left == 0) delete state;
    return left;
  }
  static HRESULT STDMETHODCALLTYPE invoke(Iface* self, Args... args) {
    try {
      State* state = state_of(self);
      return state->fn ? state->fn(args...) : S_OK;
    } catch (...) {
      return E_FAIL;  // nothing may unwind into the engine
    }
  }

  static constexpr CallbackVtbl<Iface, Args...> vtbl{query_interface, add_ref, release, invoke};
};

}  // namespace twl::wv2

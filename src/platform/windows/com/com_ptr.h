#pragma once
// An owning COM interface pointer, move-only: released when it goes. Holds the system's own
// interfaces and the hand-declared ones (com/interface.h) alike.
#include <unknwn.h>

#include <utility>

namespace twl {

template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ~ComPtr() { reset(); }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  ComPtr& operator=(ComPtr&& other) noexcept {
    if (this != &other) {
      reset();
      p_ = std::exchange(other.p_, nullptr);
    }
    return *this;
  }

  // Takes over the reference the caller holds.
  static ComPtr adopt(T* p) {
    ComPtr r;
    r.p_ = p;
    return r;
  }
  // Adds a reference of its own.
  static ComPtr share(T* p) {
    if (p) p->AddRef();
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
  void** put_void() { return reinterpret_cast<void**>(put()); }
  void reset() {
    if (p_) p_->Release();
    p_ = nullptr;
  }

 private:
  T* p_ = nullptr;
};

// Another interface (one with its own `iid`) of the same object; empty when it has none.
template <class To, class From>
ComPtr<To> query(From* from) {
  ComPtr<To> to;
  if (from) {
    void* out = nullptr;
    if (SUCCEEDED(from->QueryInterface(To::iid, &out)))
      to = ComPtr<To>::adopt(static_cast<To*>(out));
  }
  return to;
}

}  // namespace twl

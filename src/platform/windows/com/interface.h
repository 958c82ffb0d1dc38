#pragma once
// How an interface of someone else's is declared by hand, for WebView2 and the Windows Runtime
// alike: a table of function pointers in the published slot order (every slot up to the last
// one declared present, unused ones as `UnusedSlot` named after their method), a derived table
// beginning with its base's table, and the interface a struct on `Object<Table>` with its id.
// Each slot we call and each table's total is checked with TWL_COM_SLOT and TWL_COM_TOTAL: a
// wrong slot compiles cleanly and crashes inside the other side's code.
//
//   struct ThingVtbl {
//     com::InspectableVtbl inspectable;
//     HRESULT(STDMETHODCALLTYPE* get_Name)(void* self, HSTRING* value);
//   };
//   struct Thing : com::Object<ThingVtbl> {
//     static constexpr GUID iid = com::guid("XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX");
//   };
//   TWL_COM_SLOT(ThingVtbl, get_Name, 6);
//   TWL_COM_TOTAL(ThingVtbl, 7);
#include <windows.h>

#include <cstddef>
#include <type_traits>

#include "platform/windows/com/guid.h"

// `member` may name a slot of an inner table ("controller.put_Bounds").
#define TWL_COM_SLOT(Vtbl, member, index)                                               \
  static_assert(offsetof(Vtbl, member) / sizeof(void*) == (index), #Vtbl "::" #member); \
  static_assert(offsetof(Vtbl, member) % sizeof(void*) == 0, #Vtbl "::" #member)
#define TWL_COM_TOTAL(Vtbl, count) \
  static_assert(sizeof(Vtbl) / sizeof(void*) == (count), #Vtbl " total")

namespace twl::com {

// A slot we never call, kept for the count.
using UnusedSlot = void*;

struct UnknownVtbl {
  HRESULT(STDMETHODCALLTYPE* QueryInterface)(void* self, REFIID iid, void** out);
  ULONG(STDMETHODCALLTYPE* AddRef)(void* self);
  ULONG(STDMETHODCALLTYPE* Release)(void* self);
};
TWL_COM_SLOT(UnknownVtbl, Release, 2);
TWL_COM_TOTAL(UnknownVtbl, 3);

// The Windows Runtime's base: its own slots follow at 6.
struct InspectableVtbl {
  UnknownVtbl unknown;
  UnusedSlot GetIids;
  UnusedSlot GetRuntimeClassName;
  UnusedSlot GetTrustLevel;
};
TWL_COM_SLOT(InspectableVtbl, unknown.QueryInterface, 0);
TWL_COM_SLOT(InspectableVtbl, unknown.Release, 2);
TWL_COM_TOTAL(InspectableVtbl, 6);

// An interface pointer as the other side hands it out. Every table begins with IUnknown's (its
// first member, or its first member's, down to a `UnknownVtbl`), which these reach; works with
// ComPtr.
template <class Vtbl>
struct Object {
  const Vtbl* vtbl;

  HRESULT QueryInterface(REFIID iid, void** out) {
    return unknown().QueryInterface(this, iid, out);
  }
  ULONG AddRef() { return unknown().AddRef(this); }
  ULONG Release() { return unknown().Release(this); }

 private:
  const UnknownVtbl& unknown() const {
    static_assert(std::is_standard_layout_v<Vtbl>, "a table the other side can read");
    return *reinterpret_cast<const UnknownVtbl*>(vtbl);
  }
};

// A handler interface, one we implement for the other side to call (com/callback.h): IUnknown,
// then Invoke.
template <class... Args>
struct CallbackVtbl {
  UnknownVtbl unknown;
  HRESULT(STDMETHODCALLTYPE* Invoke)(void* self, Args...);
};
TWL_COM_SLOT(CallbackVtbl<>, Invoke, 3);
TWL_COM_TOTAL(CallbackVtbl<>, 4);

}  // namespace twl::com

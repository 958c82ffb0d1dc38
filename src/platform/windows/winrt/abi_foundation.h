#pragma once
// Windows Runtime interfaces declared by hand, only what we call: each a table of function
// pointers in the system's slot order behind one pointer, so every slot we use and every total
// is checked at compile time (an interface's slot is its index in the table; 0 to 5 are
// IUnknown and IInspectable). A slot we never call is `AbiUnusedSlot`, kept for the count.
#include <inspectable.h>
#include <windows.h>

#include <cstddef>

#define TWL_ABI_SLOT(Vtbl, member, index)                                               \
  static_assert(offsetof(Vtbl, member) / sizeof(void*) == (index), #Vtbl "::" #member); \
  static_assert(offsetof(Vtbl, member) % sizeof(void*) == 0)
#define TWL_ABI_TOTAL(Vtbl, count) \
  static_assert(sizeof(Vtbl) / sizeof(void*) == (count), #Vtbl " total")

namespace twl::abi {

using AbiUnusedSlot = void*;

struct InspectableVtbl {
  HRESULT(STDMETHODCALLTYPE* QueryInterface)(void* self, REFIID iid, void** out);
  ULONG(STDMETHODCALLTYPE* AddRef)(void* self);
  ULONG(STDMETHODCALLTYPE* Release)(void* self);
  AbiUnusedSlot GetIids;
  AbiUnusedSlot GetRuntimeClassName;
  AbiUnusedSlot GetTrustLevel;
};
TWL_ABI_SLOT(InspectableVtbl, QueryInterface, 0);
TWL_ABI_SLOT(InspectableVtbl, Release, 2);
TWL_ABI_TOTAL(InspectableVtbl, 6);

// An interface pointer as the system hands it out; works with ComPtr.
template <class Vtbl>
struct Object {
  const Vtbl* vtbl;
  HRESULT QueryInterface(REFIID iid, void** out) {
    return vtbl->inspectable.QueryInterface(this, iid, out);
  }
  ULONG Release() { return vtbl->inspectable.Release(this); }
};

// IAsyncOperation<Result>
template <class Result>
struct AsyncOperationVtbl {
  InspectableVtbl inspectable;
  AbiUnusedSlot put_Completed;
  AbiUnusedSlot get_Completed;
  HRESULT(STDMETHODCALLTYPE* GetResults)(void* self, Result* results);
};
template <class Result>
using AsyncOperation = Object<AsyncOperationVtbl<Result>>;
TWL_ABI_SLOT(AsyncOperationVtbl<void*>, GetResults, 8);
TWL_ABI_TOTAL(AsyncOperationVtbl<void*>, 9);

// IVectorView<Item>
template <class Item>
struct VectorViewVtbl {
  InspectableVtbl inspectable;
  HRESULT(STDMETHODCALLTYPE* GetAt)(void* self, UINT32 index, Item* item);
  HRESULT(STDMETHODCALLTYPE* get_Size)(void* self, UINT32* size);
  AbiUnusedSlot IndexOf;
  AbiUnusedSlot GetMany;
};
template <class Item>
using VectorView = Object<VectorViewVtbl<Item>>;
TWL_ABI_SLOT(VectorViewVtbl<void*>, GetAt, 6);
TWL_ABI_SLOT(VectorViewVtbl<void*>, get_Size, 7);
TWL_ABI_TOTAL(VectorViewVtbl<void*>, 10);

// Windows.Storage.Streams.IRandomAccessStreamReference
inline constexpr GUID iid_random_access_stream_reference = {
    0x33ee3134, 0x1dd6, 0x4e3a, {0x80, 0x67, 0xd1, 0xc1, 0x62, 0xe8, 0x64, 0x2b}};
// Windows.Storage.Streams.IRandomAccessStreamWithContentType (only its id: it is handed on to
// the stream adapter as it is).
inline constexpr GUID iid_random_access_stream_with_content_type = {
    0xcc254827, 0x4b3d, 0x438f, {0x92, 0x32, 0x10, 0xc7, 0x6b, 0xc7, 0xe0, 0x38}};
struct RandomAccessStreamReferenceVtbl {
  InspectableVtbl inspectable;
  // -> IAsyncOperation<IRandomAccessStreamWithContentType>
  HRESULT(STDMETHODCALLTYPE* OpenReadAsync)(void* self, AsyncOperation<IInspectable*>** operation);
};
using RandomAccessStreamReference = Object<RandomAccessStreamReferenceVtbl>;
TWL_ABI_SLOT(RandomAccessStreamReferenceVtbl, OpenReadAsync, 6);
TWL_ABI_TOTAL(RandomAccessStreamReferenceVtbl, 7);

}  // namespace twl::abi

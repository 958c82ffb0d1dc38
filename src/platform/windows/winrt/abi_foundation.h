#pragma once
// The Windows Runtime's generic collections and asynchronous operations, and its stream
// reference, declared by hand in the form com/interface.h sets out (0 to 5 are IUnknown and
// IInspectable): only what we call.
#include <inspectable.h>
#include <windows.h>

#include "platform/windows/com/interface.h"

namespace twl::abi {

using com::InspectableVtbl;
using com::UnusedSlot;

// IAsyncOperation<Result>: its id depends on `Result` (generic_type_ids.h).
template <class Result>
struct AsyncOperationVtbl {
  InspectableVtbl inspectable;
  UnusedSlot put_Completed;
  UnusedSlot get_Completed;
  HRESULT(STDMETHODCALLTYPE* GetResults)(void* self, Result* results);
};
template <class Result>
struct AsyncOperation : com::Object<AsyncOperationVtbl<Result>> {};
TWL_COM_SLOT(AsyncOperationVtbl<void*>, GetResults, 8);
TWL_COM_TOTAL(AsyncOperationVtbl<void*>, 9);

// IVectorView<Item>: its id depends on `Item` (generic_type_ids.h).
template <class Item>
struct VectorViewVtbl {
  InspectableVtbl inspectable;
  HRESULT(STDMETHODCALLTYPE* GetAt)(void* self, UINT32 index, Item* item);
  HRESULT(STDMETHODCALLTYPE* get_Size)(void* self, UINT32* size);
  UnusedSlot IndexOf;
  UnusedSlot GetMany;
};
template <class Item>
struct VectorView : com::Object<VectorViewVtbl<Item>> {};
TWL_COM_SLOT(VectorViewVtbl<void*>, GetAt, 6);
TWL_COM_SLOT(VectorViewVtbl<void*>, get_Size, 7);
TWL_COM_TOTAL(VectorViewVtbl<void*>, 10);

// Windows.Storage.Streams.IRandomAccessStreamWithContentType: only its id is used, as it is
// handed on to the stream adapter as it is.
struct RandomAccessStreamWithContentType : com::Object<InspectableVtbl> {
  static constexpr GUID iid = com::guid("CC254827-4B3D-438F-9232-10C76BC7E038");
};

// Windows.Storage.Streams.IRandomAccessStreamReference
struct RandomAccessStreamReferenceVtbl {
  InspectableVtbl inspectable;
  // -> IAsyncOperation<IRandomAccessStreamWithContentType>
  HRESULT(STDMETHODCALLTYPE* OpenReadAsync)(void* self, AsyncOperation<IInspectable*>** operation);
};
struct RandomAccessStreamReference : com::Object<RandomAccessStreamReferenceVtbl> {
  static constexpr GUID iid = com::guid("33EE3134-1DD6-4E3A-8067-D1C162E8642B");
};
TWL_COM_SLOT(RandomAccessStreamReferenceVtbl, OpenReadAsync, 6);
TWL_COM_TOTAL(RandomAccessStreamReferenceVtbl, 7);

}  // namespace twl::abi

#pragma once
// Stand-ins for Windows Runtime objects, built on the same hand-declared tables the real ones
// are read through (the real classes do not exist under Wine). Each stand-in fills only the
// slots the code under test calls; a Scene keeps them and checks that every reference taken
// was given back.
#include <asyncinfo.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/windows/winrt/abi_foundation.h"
#include "platform/windows/winrt/hstring.h"

// Tables list only the slots a stand-in serves; the rest stay null.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace twl::test_support {

inline constexpr HRESULT past_the_end = static_cast<HRESULT>(0x8000000B);  // E_BOUNDS

// The table pointer must stay the first member and the struct must have no virtual functions,
// because callers read the first word of a COM object as its table. The count starts at 1 for the
// Scene's own hold.
struct FakeBase {
  const void* vtbl = nullptr;
  long references = 1;
  std::vector<GUID> interfaces;  // answered besides IUnknown and IInspectable
};

inline HRESULT STDMETHODCALLTYPE fake_query(void* self, REFIID iid, void** out) {
  auto* fake = static_cast<FakeBase*>(self);
  bool answers = iid == __uuidof(IUnknown) || iid == __uuidof(IInspectable);
  for (const GUID& known : fake->interfaces) answers = answers || iid == known;
  *out = answers ? self : nullptr;
  if (answers) ++fake->references;
  return answers ? S_OK : E_NOINTERFACE;
}
inline ULONG STDMETHODCALLTYPE fake_add_ref(void* self) {
  return ++static_cast<FakeBase*>(self)->references;
}
// Reaching zero frees nothing, since the Scene owns the memory; one release too many therefore
// shows up as a wrong count.
inline ULONG STDMETHODCALLTYPE fake_release(void* self) {
  return --static_cast<FakeBase*>(self)->references;
}
inline constexpr abi::InspectableVtbl fake_inspectable = {{fake_query, fake_add_ref, fake_release}};

template <class Out>
HRESULT hand_out(FakeBase* fake, Out** out) {
  *out = reinterpret_cast<Out*>(fake);
  if (!fake) return E_FAIL;
  ++fake->references;
  return S_OK;
}

inline HRESULT text_out(const std::optional<std::string>& text, HSTRING* out) {
  *out = nullptr;
  if (!text) return E_FAIL;
  *out = Hstring::from_utf8(*text).release();
  return S_OK;
}

// IVectorView<T>
struct FakeList : FakeBase {
  std::vector<FakeBase*> items;
};
// With two items, index 2 gives null and past_the_end, while a null item within range gives E_FAIL
// through hand_out.
inline constexpr abi::VectorViewVtbl<void*> list_table = {
    fake_inspectable,
    [](void* self, UINT32 index, void** item) {
      auto& items = static_cast<FakeList*>(self)->items;
      if (index >= items.size()) {
        *item = nullptr;
        return past_the_end;
      }
      return hand_out(items[index], item);
    },
    [](void* self, UINT32* size) {
      *size = static_cast<UINT32>(static_cast<FakeList*>(self)->items.size());
      return S_OK;
    }};

// IAsyncInfo, as the second object of an operation.
struct FakeAsyncInfo : FakeBase {
  AsyncStatus status = AsyncStatus::Completed;
  HRESULT error = S_OK;
};
struct AsyncInfoTable {
  abi::InspectableVtbl inspectable;
  HRESULT(STDMETHODCALLTYPE* get_Id)(void*, UINT32*);
  HRESULT(STDMETHODCALLTYPE* get_Status)(void*, AsyncStatus*);
  HRESULT(STDMETHODCALLTYPE* get_ErrorCode)(void*, HRESULT*);
  HRESULT(STDMETHODCALLTYPE* Cancel)(void*);
  HRESULT(STDMETHODCALLTYPE* Close)(void*);
};
inline constexpr AsyncInfoTable async_info_table = {
    fake_inspectable,
    [](void*, UINT32* id) {
      *id = 1;
      return S_OK;
    },
    [](void* self, AsyncStatus* status) {
      *status = static_cast<FakeAsyncInfo*>(self)->status;
      return S_OK;
    },
    [](void* self, HRESULT* error) {
      *error = static_cast<FakeAsyncInfo*>(self)->error;
      return S_OK;
    },
    [](void*) { return S_OK; },
    [](void*) { return S_OK; }};

// IAsyncOperation<T>: completed with `results` unless its info says otherwise.
struct FakeOperation : FakeBase {
  FakeAsyncInfo info;
  FakeBase* results = nullptr;
};
// A query for IAsyncInfo gets the embedded info, which has its own table and count, not the
// operation itself. The two null entries keep the results function in its slot.
inline constexpr abi::AsyncOperationVtbl<void*> operation_table = {
    {{[](void* self, REFIID iid, void** out) {
        auto* operation = static_cast<FakeOperation*>(self);
        if (iid == __uuidof(IAsyncInfo)) return hand_out(&operation->info, out);
        return fake_query(self, iid, out);
      },
      fake_add_ref, fake_release}},
    nullptr,
    nullptr,
    [](void* self, void** out) {
      return hand_out(static_cast<FakeOperation*>(self)->results, out);
    }};

class Scene {
 public:
  template <class T>
  T& make(const void* table, std::vector<GUID> interfaces = {}) {
    auto fake = std::make_shared<T>();
    fake->vtbl = table;
    fake->interfaces = std::move(interfaces);
    // The info is registered separately because references to it are not counted on its operation.
    if constexpr (std::is_same_v<T, FakeOperation>) {
      fake->info.vtbl = &async_info_table;
      fakes_.push_back(&fake->info);
    }
    fakes_.push_back(fake.get());
    owned_.push_back(fake);
    return *fake;
  }

  FakeList& list(std::vector<FakeBase*> items, const std::optional<GUID>& id) {
    auto& list = make<FakeList>(&list_table, {*id});
    list.items = std::move(items);
    return list;
  }

  FakeOperation& operation(FakeBase* results, const std::optional<GUID>& id) {
    auto& operation = make<FakeOperation>(&operation_table, {*id});
    operation.results = results;
    return operation;
  }

  // A count of 2 means one reference was kept, 0 means one release too many.
  void expect_references_given_back() const {
    for (const FakeBase* fake : fakes_) EXPECT_EQ(fake->references, 1);
  }

 private:
  std::vector<std::shared_ptr<void>> owned_;
  std::vector<FakeBase*> fakes_;
};

}  // namespace twl::test_support

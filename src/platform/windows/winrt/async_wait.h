#pragma once
// Waiting for a Windows Runtime asynchronous operation by polling its IAsyncInfo: no completion
// handler (and so no parameterized id for one) is needed, and the wait is bounded.
#include <unknwn.h>
#include <windows.h>

#include <chrono>
#include <optional>

namespace twl {

// How long one operation may take before it counts as failed.
inline constexpr std::chrono::milliseconds winrt_wait_limit{2000};

// S_OK once the operation completed; its error when it failed; E_ABORT when it was cancelled;
// HRESULT_FROM_WIN32(ERROR_TIMEOUT) after `limit` (the operation is then cancelled and closed).
// With `expected_iid`, the operation must also answer that interface (the type its results are
// read as), else E_NOINTERFACE; nothing given (the id could not be worked out) also fails.
HRESULT wait_for_operation(IUnknown* operation, const std::optional<GUID>& expected_iid,
                           std::chrono::milliseconds limit = winrt_wait_limit);

template <class Operation>
HRESULT wait_for_operation(Operation* operation, const std::optional<GUID>& expected_iid,
                           std::chrono::milliseconds limit = winrt_wait_limit) {
  return wait_for_operation(reinterpret_cast<IUnknown*>(operation), expected_iid, limit);
}

// Whether `object` answers `iid` (the parameterized id of the type it is read as).
bool answers_interface(IUnknown* object, const std::optional<GUID>& iid);
template <class Object>
bool answers_interface(Object* object, const std::optional<GUID>& iid) {
  return answers_interface(reinterpret_cast<IUnknown*>(object), iid);
}

}  // namespace twl

/*
 * Waits for an asynchronous operation by first checking that it answers the interface its results
 * will be read through, then polling its status with growing pauses until it ends or the deadline
 * passes.
 */
#include "platform/windows/winrt/async_wait.h"

#include <asyncinfo.h>

#include <algorithm>
#include <thread>

#include "platform/windows/com/com_ptr.h"

namespace twl {

bool answers_interface(IUnknown* object, const std::optional<GUID>& iid) {
  // A missing id counts as no answer, so an object is never read as a type whose id is unknown.
  if (!object || !iid) return false;
  ComPtr<IUnknown> answer;
  return SUCCEEDED(object->QueryInterface(*iid, answer.put_void())) && answer;
}

HRESULT wait_for_operation(IUnknown* operation, const std::optional<GUID>& expected_iid,
                           std::chrono::milliseconds limit) {
  if (!operation) return E_POINTER;
  if (!answers_interface(operation, expected_iid)) return E_NOINTERFACE;
  ComPtr<IAsyncInfo> info;
  HRESULT result = operation->QueryInterface(__uuidof(IAsyncInfo), info.put_void());
  if (FAILED(result)) return result;

  const auto deadline = std::chrono::steady_clock::now() + limit;
  // Most operations end within a few milliseconds: poll often at first, then less.
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    AsyncStatus status = AsyncStatus::Started;
    result = info->get_Status(&status);
    if (FAILED(result)) return result;
    if (status == AsyncStatus::Completed) return S_OK;
    if (status == AsyncStatus::Canceled) return E_ABORT;
    if (status == AsyncStatus::Error) {
      HRESULT error = E_FAIL;
      // A failed query or a success code becomes E_FAIL, so the error state can't return success.
      if (FAILED(info->get_ErrorCode(&error)) || SUCCEEDED(error)) error = E_FAIL;
      return error;
    }
    // Checked after the status, so even a zero limit gets one look at the operation.
    if (std::chrono::steady_clock::now() >= deadline) {
      info->Cancel();
      info->Close();
      return HRESULT_FROM_WIN32(ERROR_TIMEOUT);
    }
    std::this_thread::sleep_for(pause);
    // The pauses run 1, 2, 4, 8, then stay at 16 ms.
    pause = std::min(pause * 2, std::chrono::milliseconds(16));
  }
}

}  // namespace twl

/*
 * Checks wait_for_operation against a fake operation whose status and error code never change.
 * Each case builds the fake on the stack, waits with a 50 ms limit and compares the returned code.
 * The fake's own counters then show whether it was cancelled and closed, and whether its
 * references balance.
 */
#include "platform/windows/winrt/async_wait.h"

#include <asyncinfo.h>
#include <gtest/gtest.h>

#include <atomic>

#include "platform/windows/com/guid.h"

namespace twl {
namespace {

// The fake's QueryInterface accepts this id, so cases that expect it get past the type check and
// reach the status polling.
constexpr GUID operation_type = com::guid("0BADF00D-1234-5678-9ABC-DEF012345678");

// An operation that stays in one state and counts how it is treated.
class ScriptedOperation final : public IAsyncInfo {
 public:
  ScriptedOperation(AsyncStatus status, HRESULT error) : status_(status), error_(error) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    // One pointer serves these ids, because IAsyncInfo derives in a single line from IInspectable
    // and IUnknown.
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IInspectable) || iid == __uuidof(IAsyncInfo) ||
        iid == operation_type) {
      *out = static_cast<IAsyncInfo*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  // Counts but never deletes: the object lives on the test's stack, so reaching zero must not free
  // it.
  ULONG STDMETHODCALLTYPE Release() override { return --references; }
  HRESULT STDMETHODCALLTYPE GetIids(ULONG*, IID**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetRuntimeClassName(HSTRING*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetTrustLevel(TrustLevel*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Id(UINT32* id) override {
    *id = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Status(AsyncStatus* status) override {
    *status = status_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_ErrorCode(HRESULT* error) override {
    *error = error_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Cancel() override {
    ++cancels;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Close() override {
    ++closes;
    return S_OK;
  }

  // Starts at 1 for the test's own hold, so a balanced wait ends at 1 again.
  std::atomic<ULONG> references{1};
  int cancels = 0;
  int closes = 0;

 private:
  AsyncStatus status_;
  HRESULT error_;
};

TEST(WaitForOperation, AnswersTheOperationsOutcome) {
  const std::optional<GUID> expected = operation_type;
  const GUID other = {0x1, 0x2, 0x3, {0, 0, 0, 0, 0, 0, 0, 4}};
  struct Case {
    AsyncStatus status;
    HRESULT error;
    std::optional<GUID> type;
    HRESULT answer;
    int cancels;
  } cases[] = {
      {AsyncStatus::Completed, S_OK, expected, S_OK, 0},
      {AsyncStatus::Error, E_ACCESSDENIED, expected, E_ACCESSDENIED, 0},
      // An error state without an error code is still a failure.
      {AsyncStatus::Error, S_OK, expected, E_FAIL, 0},
      {AsyncStatus::Canceled, S_OK, expected, E_ABORT, 0},
      {AsyncStatus::Started, S_OK, expected, HRESULT_FROM_WIN32(ERROR_TIMEOUT), 1},
      // Results of another type than the one they would be read as are never read.
      {AsyncStatus::Completed, S_OK, other, E_NOINTERFACE, 0},
      {AsyncStatus::Completed, S_OK, std::nullopt, E_NOINTERFACE, 0},
  };
  for (const auto& c : cases) {
    ScriptedOperation operation(c.status, c.error);
    // The Started case uses up the limit: pauses of 1, 2, 4, 8, 16 and 16 ms add up to 47, so
    // about seven are slept before the timeout.
    EXPECT_EQ(wait_for_operation(static_cast<IUnknown*>(&operation), c.type,
                                 std::chrono::milliseconds(50)),
              c.answer)
        << c.status;
    EXPECT_EQ(operation.cancels, c.cancels);
    // Compared with the cancel count because a timeout does both once and the other outcomes do
    // neither.
    EXPECT_EQ(operation.closes, c.cancels);
    EXPECT_EQ(operation.references.load(), 1u) << "every reference taken is given back";
  }
}

}  // namespace
}  // namespace twl

#include "platform/windows/com/callback.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

// The engine's handler interfaces: the real users of these objects.
#include "platform/windows/webview2/webview2_abi.h"

namespace twl::com {
namespace {

using namespace wv2;

// The engine holds our handlers through IUnknown: they must answer their own id and IUnknown,
// nothing else, and go exactly when the last reference does.
TEST(ComCallback, AnswerTheirOwnInterfaceAndCountReferences) {
  int calls = 0;
  auto destroyed = std::make_shared<int>(0);
  struct Probe {
    std::shared_ptr<int> count;
    ~Probe() {
      if (count) ++*count;
    }
  };
  auto probe = std::make_shared<Probe>();
  probe->count = destroyed;
  auto handler = Callback<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler>::make(
      [&calls, probe](HRESULT result, LPCWSTR id) {
        EXPECT_EQ(result, S_FALSE);
        EXPECT_STREQ(id, L"script-1");
        ++calls;
        return E_ABORT;
      });
  probe.reset();
  auto* raw = handler.get();

  void* out = nullptr;
  EXPECT_EQ(raw->QueryInterface(IID_IUnknown, &out), S_OK);
  EXPECT_EQ(out, raw);
  EXPECT_EQ(raw->Release(), 1u);
  EXPECT_EQ(raw->QueryInterface(
                ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler::iid, &out),
            S_OK);
  EXPECT_EQ(raw->Release(), 1u);
  out = raw;
  EXPECT_EQ(raw->QueryInterface(ICoreWebView2WebMessageReceivedEventHandler::iid, &out),
            E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);

  EXPECT_EQ(raw->vtbl->Invoke(raw, S_FALSE, L"script-1"), E_ABORT);
  EXPECT_EQ(calls, 1);

  raw->AddRef();  // as the engine does while it holds the handler
  handler.reset();
  EXPECT_EQ(*destroyed, 0);
  EXPECT_EQ(raw->Release(), 0u);
  EXPECT_EQ(*destroyed, 1) << "the handler and what it captured go with the last reference";
}

TEST(ComCallback, AnExceptionDoesNotUnwindIntoTheEngine) {
  auto handler = Callback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>::make(
      [](HRESULT, ICoreWebView2Environment*) -> HRESULT { throw std::runtime_error("boom"); });
  EXPECT_EQ(handler->vtbl->Invoke(handler.get(), S_OK, nullptr), E_FAIL);
}

}  // namespace
}  // namespace twl::com

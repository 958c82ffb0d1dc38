#pragma once
// The page engine on the installed web engine runtime: one environment, one controller per
// window, the bundle served on the app origin and the bridge over the engine's message channel.
#include "platform/windows/com/com_ptr.h"
#include "platform/windows/gui/page_engine.h"
#include "platform/windows/webview2/webview2_abi.h"

namespace twl::wv2 {

class WebView2PageEngine : public PageEngine {
 public:
  WebView2PageEngine(ComPtr<ICoreWebView2Environment> environment, DeveloperSwitches switches);

  void create_view(PageViewRequest request, ViewDone done) override;

 private:
  ComPtr<ICoreWebView2Environment> environment_;
  DeveloperSwitches switches_;
};

// The bridge script for one window, run only in its own page when the engine's channel is there:
// the label, the Windows transport, then the bridge itself, in a block of their own.
std::string bridge_script_for(std::string_view label);

}  // namespace twl::wv2

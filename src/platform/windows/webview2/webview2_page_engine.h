#pragma once
// The page engine on the installed web engine runtime: one environment, one controller per
// window, the bundle served on the app origin and the bridge over the engine's message channel.
#include "platform/windows/gui/page_engine.h"
#include "platform/windows/webview2/webview2_com.h"

namespace twl::wv2 {

class WebView2PageEngine : public PageEngine {
 public:
  WebView2PageEngine(Ref<ICoreWebView2Environment> environment, DeveloperSwitches switches);

  void create_view(
      PageViewRequest request,
      std::function<void(std::unique_ptr<PageView> view, std::string error)> done) override;

 private:
  Ref<ICoreWebView2Environment> environment_;
  DeveloperSwitches switches_;
};

// The bridge script for one window: its label, then the embedded script, in a block of its own.
std::string bridge_script_for(std::string_view label);

}  // namespace twl::wv2

// The Windows build's page engine: the installed web engine runtime, started once.
#include "platform/windows/gui/page_engine.h"
#include "platform/windows/webview2/webview2_loader.h"
#include "platform/windows/webview2/webview2_page_engine.h"
#include "platform/windows/wide_text.h"

namespace twl {

Result<std::unique_ptr<PageEngine>> load_page_engine(const DeveloperSwitches& switches,
                                                     Language language) {
  using namespace wv2;
  // The engine's objects and callbacks live in the UI thread's single-threaded apartment.
  HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  if (com == RPC_E_CHANGED_MODE)
    return Error{
        runtime_failed_text("cannot start on a thread in the multithreaded apartment", language)};
  // Only what the registry names is loaded, with our own arguments: no outside variable may
  // point the engine elsewhere or open a debugging port on the pages.
  clear_engine_override_variables();

  std::vector<std::wstring> candidates = installed_runtime_libraries();
  std::erase_if(candidates, [](const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES;
  });
  if (candidates.empty()) return Error{runtime_missing_text(language)};
  Result<LoadedRuntime> runtime = load_runtime(candidates);
  if (!runtime) return Error{runtime_failed_text(runtime.error().message, language)};
  Result<ComPtr<ICoreWebView2Environment>> environment =
      start_environment(*runtime, engine_user_data_folder(), environment_start_limit);
  if (!environment) return Error{runtime_failed_text(environment.error().message, language)};
  return std::make_unique<WebView2PageEngine>(std::move(environment).value(), switches);
}

}  // namespace twl

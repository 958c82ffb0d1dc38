// The Windows desktop: Win32 windows, each with its page from the installed web engine. Built
// into the program only.
#include <windows.h>
//
#include <objbase.h>

#include <cstdio>
#include <cstdlib>

#include "app/backends.h"
#include "core/app_metadata.h"
#include "platform/windows/gui/page_engine.h"
#include "platform/windows/gui/win32_shell.h"
#include "platform/windows/wide_text.h"

namespace twl {
namespace {

// The application icon's resource id (tidewell.rc).
constexpr int app_icon_resource = 1;

// The program has no console: what stops it is told in a message box as well.
void tell_user(const std::string& message) {
  std::wstring text = wide_from_utf8(message);
  std::wstring title = wide_from_utf8(app_metadata::product_name);
  MessageBoxW(nullptr, text.c_str(), title.c_str(), MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace

Result<std::unique_ptr<DesktopShell>> make_desktop_shell(int&, char**&,
                                                         const DeveloperSwitches& switches,
                                                         Language language) {
  // Per-monitor DPI awareness comes from the manifest (tidewell.manifest.in): it must hold
  // before the first window of the process, the single-instance window included.
  // The web engine and the windows live in one single-threaded apartment: this thread's.
  HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  if (FAILED(com)) return Error{"the window thread cannot enter a single-threaded COM apartment"};
  Result<std::unique_ptr<PageEngine>> engine = load_page_engine(switches, language);
  if (!engine) {
    Error error = engine.error();
    if (error.message.empty()) error.message = "the web engine cannot start";
    tell_user(error.message);
    return error;
  }
  Win32ShellOptions options;
  options.switches = switches;
  options.icon =
      static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(app_icon_resource),
                                    IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
  // A window without its page leaves the program unusable: it stops as a start-up failure does.
  options.on_page_error = [](const std::string& label, const std::string& page_error) {
    std::string message = "the page of window \"" + label + "\" cannot be shown: " + page_error;
    std::fprintf(stderr, "tidewell: %s\n", message.c_str());
    std::fflush(stderr);
    tell_user(message);
    std::_Exit(1);
  };
  auto shell = std::make_unique<Win32Shell>(std::move(engine).value(), std::move(options));
  if (!shell->started()) return shell->started().error();
  shell->set_texts(shell_texts(language));
  return shell;
}

}  // namespace twl

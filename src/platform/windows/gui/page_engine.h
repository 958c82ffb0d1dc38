#pragma once
// The web engine behind the Windows shell: the shell owns the native windows and their rules,
// the engine puts a page into a window and carries the bridge's messages. One engine per
// process, made and used on the UI thread (an STA with a message loop).
#include <functional>
#include <memory>
#include <string>

#include "core/bridge_router.h"
#include "core/developer_switches.h"
#include "core/dispatcher.h"
#include "core/language.h"
#include "core/result.h"
#include "core/window_table.h"

typedef struct HWND__* HWND;

namespace twl {

// One window's page.
class PageView {
 public:
  virtual ~PageView() = default;
  // Fills the parent window's client area; the shell calls it after every size change.
  virtual void fit_to_parent() = 0;
  // The parent window moved: the engine places its own popups and input method windows anew.
  virtual void parent_moved() = 0;
  // Calls the page's event delivery (window.__TWL_DELIVER__(event, payload)).
  virtual void deliver(const std::string& event, const std::string& payload_json) = 0;
  // Gives the page keyboard focus.
  virtual void focus() = 0;
};

struct PageViewRequest {
  HWND parent = nullptr;
  WindowRow row;               // its label, page and transparency
  DeveloperSwitches switches;  // developer tools and context menu only in a developer session
  double zoom = 1.0;           // the whole page's zoom: the system's text size for the panel
  // A raw message from the page, on the UI thread. `reply` may be called from any thread, once;
  // the engine brings the answer back to the page on the UI thread (through `post_to_ui`).
  std::function<void(const PageMessage&, Dispatcher::Reply)> on_message;
  std::function<void(std::function<void()>)> post_to_ui;
};

class PageEngine {
 public:
  virtual ~PageEngine() = default;
  using ViewDone = std::function<void(Result<std::unique_ptr<PageView>> view)>;
  // Makes the page view in `request.parent`; `done` runs later on the UI thread with the view,
  // or with why it could not be made.
  virtual void create_view(PageViewRequest request, ViewDone done) = 0;
};

// The installed engine, ready to make views (may run the thread's message loop while it starts).
// Fails when it is missing or cannot start, with a text for the user that names what is missing
// and where to get it, in `language`.
Result<std::unique_ptr<PageEngine>> load_page_engine(const DeveloperSwitches& switches,
                                                     Language language);

}  // namespace twl

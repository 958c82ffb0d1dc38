#pragma once
// A page engine for tests: each view is a blank child window that fills its parent, records the
// events delivered to it and lets the test send page messages as its page would. Views are made
// later on the UI thread, as a real engine makes them.
#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/windows/gui/page_engine.h"

namespace twl::test_support {

struct BlankPage {
  HWND parent = nullptr;
  HWND child = nullptr;
  bool alive = true;
  int focused = 0;
  int parent_moves = 0;
  std::vector<std::pair<std::string, std::string>> delivered;  // event, payload
  std::function<void(const PageMessage&, Dispatcher::Reply)> on_message;
};

class BlankPageView final : public PageView {
 public:
  explicit BlankPageView(std::shared_ptr<BlankPage> page) : page_(std::move(page)) {}
  ~BlankPageView() override {
    if (IsWindow(page_->child)) DestroyWindow(page_->child);
    page_->alive = false;
  }
  void fit_to_parent() override {
    RECT r{};
    GetClientRect(page_->parent, &r);
    MoveWindow(page_->child, 0, 0, r.right, r.bottom, TRUE);
  }
  void parent_moved() override { ++page_->parent_moves; }
  void deliver(const std::string& event, const std::string& payload_json) override {
    page_->delivered.emplace_back(event, payload_json);
  }
  void focus() override {
    ++page_->focused;
    SetFocus(page_->child);
  }

 private:
  std::shared_ptr<BlankPage> page_;
};

class BlankPageEngine final : public PageEngine {
 public:
  // When set, every view fails with this error.
  std::string fail_with;

  void create_view(PageViewRequest request, ViewDone done) override {
    auto post = request.post_to_ui;
    post([this, request = std::move(request), done = std::move(done)] {
      if (!fail_with.empty()) return done(Error{fail_with});
      auto page = std::make_shared<BlankPage>();
      page->parent = request.parent;
      page->child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
                                    request.parent, nullptr, GetModuleHandleW(nullptr), nullptr);
      page->on_message = request.on_message;
      pages_[std::string(request.row.label)] = page;
      done(std::make_unique<BlankPageView>(page));
    });
  }

  // The newest page made for the label, null before the engine has made it.
  std::shared_ptr<BlankPage> page(const std::string& label) const {
    auto it = pages_.find(label);
    return it == pages_.end() ? nullptr : it->second;
  }

  // A message from the label's page (one of the bundle's own); the answer when it came at once.
  std::optional<Answer> send(const std::string& label, const std::string& text) {
    auto target = page(label);
    auto answer = std::make_shared<std::optional<Answer>>();
    target->on_message(PageMessage{label, true, text}, [answer](const Answer& a) { *answer = a; });
    return *answer;
  }

 private:
  std::map<std::string, std::shared_ptr<BlankPage>> pages_;
};

}  // namespace twl::test_support

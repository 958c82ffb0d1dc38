#include "platform/windows/gui/ui_thread_queue.h"

#include <windows.h>

namespace twl {
namespace {

constexpr const wchar_t* queue_window_class = L"TidewellUiThreadQueue";
constexpr UINT wake_message = WM_APP + 0x51;  // 'Q'

}  // namespace

UiThreadQueue::~UiThreadQueue() {
  if (window_) DestroyWindow(window_);
}

Result<void> UiThreadQueue::create() {
  if (window_) return {};
  WNDCLASSW c{};
  c.lpfnWndProc = reinterpret_cast<WNDPROC>(&UiThreadQueue::procedure);
  c.hInstance = GetModuleHandleW(nullptr);
  c.lpszClassName = queue_window_class;
  RegisterClassW(&c);  // registered by an earlier queue: fine
  HWND window = CreateWindowExW(0, queue_window_class, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleW(nullptr), this);
  if (!window) return Error{"the UI thread's message window cannot be created"};
  std::lock_guard lock(mutex_);
  window_ = window;
  // Work posted before the window existed.
  if (!pending_.empty()) wake();
  return {};
}

void UiThreadQueue::post(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(work));
  // One message stands for the whole queue: a flood of posts cannot fill the thread's
  // message queue.
  if (!wake_posted_ && window_) wake();
}

bool UiThreadQueue::wake() {
  wake_posted_ = PostMessageW(window_, wake_message, 0, 0) != 0;
  return wake_posted_;
}

void UiThreadQueue::drain() {
  {
    std::lock_guard lock(mutex_);
    wake_posted_ = false;
  }
  // One at a time from the front: work that runs a modal loop (a menu) lets later work run
  // inside that loop, still in posting order, and work posted meanwhile wakes the queue again.
  for (;;) {
    std::function<void()> work;
    {
      std::lock_guard lock(mutex_);
      if (pending_.empty()) return;
      work = std::move(pending_.front());
      pending_.pop_front();
    }
    work();
  }
}

long long __stdcall UiThreadQueue::procedure(HWND window, unsigned message, unsigned long long w,
                                             long long l) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<UiThreadQueue*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  if (message == wake_message) {
    if (auto* self = reinterpret_cast<UiThreadQueue*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
      self->drain();
    return 0;
  }
  return DefWindowProcW(window, message, w, l);
}

}  // namespace twl

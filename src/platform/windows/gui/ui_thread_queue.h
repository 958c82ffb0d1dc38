#pragma once
// Work handed to the UI thread from any thread, run there in the order it was posted: a queue
// and a message-only window whose message drains it. Made and destroyed on the UI thread.
#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "core/result.h"

typedef struct HWND__* HWND;

namespace twl {

class UiThreadQueue {
 public:
  UiThreadQueue() = default;
  ~UiThreadQueue();
  UiThreadQueue(const UiThreadQueue&) = delete;
  UiThreadQueue& operator=(const UiThreadQueue&) = delete;

  // Makes the window on the calling thread, or says why it could not.
  Result<void> create();
  // Callable from any thread, before or after create(): work waits until the loop runs.
  void post(std::function<void()> work);

 private:
  static long long __stdcall procedure(HWND window, unsigned message, unsigned long long w,
                                       long long l);
  void drain();
  bool wake();  // holding mutex_

  std::mutex mutex_;
  std::deque<std::function<void()>> pending_;
  bool wake_posted_ = false;
  HWND window_ = nullptr;
};

}  // namespace twl

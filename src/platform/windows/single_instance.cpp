/*
 * Decides by a named mutex whether this process is the user's first, and passes the arguments of
 * later launches to the first over a named pipe. The constructor settles the role; a primary then
 * serves one client at a time on its own thread, while a secondary connects, writes one message
 * and waits for a one-byte receipt. The pipe steps are overlapped so that their waits can end at a
 * deadline and, in the listener, when the destructor sets `stop_event_`.
 */
#include "platform/windows/single_instance.h"

#include <windows.h>
//
#include <sddl.h>

#include <memory>
#include <vector>

#include "platform/windows/wide_text.h"

namespace twl {
namespace {

struct HandleCloser {
  void operator()(HANDLE h) const {
    // CreateFileW and CreateNamedPipeW report failure as INVALID_HANDLE_VALUE, which unique_ptr
    // takes for a held handle because it is not null.
    if (h && h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
};
using Handle = std::unique_ptr<void, HandleCloser>;

std::string last_error(const char* what) {
  return std::string(what) + " failed (error " + std::to_string(GetLastError()) + ")";
}

std::wstring current_user_sid() {
  HANDLE raw = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw)) return {};
  Handle token(raw);
  DWORD size = 0;
  // The first call only asks for the size: it fails for want of a buffer and fills `size`.
  GetTokenInformation(raw, TokenUser, nullptr, 0, &size);
  std::vector<unsigned char> buffer(size);
  if (size == 0 || !GetTokenInformation(raw, TokenUser, buffer.data(), size, &size)) return {};
  wchar_t* text = nullptr;
  if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) {
    return {};
  }
  std::wstring sid(text);
  LocalFree(text);
  return sid;
}

// Full access for the user alone; nothing inherited from the folder's defaults.
struct UserOnlySecurity {
  explicit UserOnlySecurity(const std::wstring& sid) {
    std::wstring sddl = L"D:P(A;;GA;;;" + sid + L")";
    ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor,
                                                         nullptr);
    attributes.nLength = sizeof attributes;
    attributes.lpSecurityDescriptor = descriptor;
  }
  ~UserOnlySecurity() { LocalFree(descriptor); }
  // A copy would free the same descriptor twice.
  UserOnlySecurity(const UserOnlySecurity&) = delete;
  UserOnlySecurity& operator=(const UserOnlySecurity&) = delete;

  PSECURITY_DESCRIPTOR descriptor = nullptr;
  SECURITY_ATTRIBUTES attributes{};
};

// One overlapped step on `h`, waited for until `deadline` (or `stop` is set). Cancels what
// is still pending; true when it completed, with the bytes moved in `moved`.
bool wait_io(HANDLE h, OVERLAPPED& io, bool started, HANDLE stop,
             std::chrono::steady_clock::time_point deadline, DWORD& moved) {
  // A message longer than the buffer (ERROR_MORE_DATA) counts as a failure too.
  if (!started && GetLastError() != ERROR_IO_PENDING) return false;
  // Rounded up, so that 0.3 ms left still waits 1 ms. A deadline already past gives a wait of 0,
  // which still accepts a step that has completed.
  auto left =
      std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  DWORD wait = left.count() > 0 ? static_cast<DWORD>(left.count()) : 0;
  // The step's event comes first because the lowest signalled index is reported: a step that
  // finished just as `stop` was set still counts.
  HANDLE waits[2] = {io.hEvent, stop};
  DWORD woke = WaitForMultipleObjects(stop ? 2 : 1, waits, FALSE, wait);
  if (woke != WAIT_OBJECT_0) {
    CancelIoEx(h, &io);
    // A cancelled step may use `io` and the caller's buffer until it has really ended, so this
    // waits for that (TRUE) before the caller can reuse them.
    GetOverlappedResult(h, &io, &moved, TRUE);
    return false;
  }
  return GetOverlappedResult(h, &io, &moved, FALSE);
}

}  // namespace

// Each early return leaves `role_` at its initial Failed, with a text in `error_`.
WindowsSingleInstance::WindowsSingleInstance(std::wstring app_id)
    : user_sid_(current_user_sid()), stop_event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
  if (user_sid_.empty()) {
    error_ = last_error("reading the user's SID");
    return;
  }
  mutex_name_ = L"Local\\" + app_id + L"-" + user_sid_;
  pipe_name_ = L"\\\\.\\pipe\\" + app_id + L"-" + user_sid_;
  UserOnlySecurity security(user_sid_);
  // The mutex is never owned: the existence of its name is the lock. The system drops the name
  // with the last handle, so a crashed primary leaves nothing behind, but a secondary that is
  // still running keeps it alive too.
  mutex_ = CreateMutexW(&security.attributes, FALSE, mutex_name_.c_str());
  if (!mutex_) {
    // Held by someone who does not let this user open it: not ours to share.
    error_ = last_error("CreateMutexW");
    return;
  }
  // Opening an existing mutex succeeds as well, and only the last error tells the two apart, so no
  // other system call may come between.
  role_ = GetLastError() == ERROR_ALREADY_EXISTS ? Role::Secondary : Role::Primary;
}

// The order matters: the event wakes the listener from its waits, the join ends its use of the
// members, and only then are the handles closed. The join also waits for a handler that is still
// running, so a handler must not destroy this object.
WindowsSingleInstance::~WindowsSingleInstance() {
  if (stop_event_) SetEvent(stop_event_);
  if (listener_.joinable()) listener_.join();
  if (mutex_) CloseHandle(mutex_);
  if (stop_event_) CloseHandle(stop_event_);
}

// Does nothing for a secondary or failed instance, or when a listener was started before.
void WindowsSingleInstance::listen(std::function<void(const HandOver&)> handler) {
  if (role_ != Role::Primary || listener_.joinable()) return;
  listener_ = std::thread([this, handler = std::move(handler)] { serve(handler); });
}

void WindowsSingleInstance::serve(std::function<void(const HandOver&)> handler) {
  UserOnlySecurity security(user_sid_);
  Handle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  bool first = true;
  std::string message(max_handover_bytes + 1, '\0');
  while (WaitForSingleObject(stop_event_, 0) == WAIT_TIMEOUT) {
    // The first instance claims the name: a pipe someone else made first is not listened on.
    Handle pipe(CreateNamedPipeW(
        pipe_name_.c_str(),
        PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | (first ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0),
        PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 64,
        static_cast<DWORD>(message.size()), 0, &security.attributes));
    if (pipe.get() == INVALID_HANDLE_VALUE) return;
    first = false;
    OVERLAPPED io{};
    io.hEvent = event.get();
    ResetEvent(io.hEvent);
    DWORD moved = 0;
    // A client can connect between the pipe's creation and this call; that is reported as
    // ERROR_PIPE_CONNECTED and is a success.
    bool connected = ConnectNamedPipe(pipe.get(), &io) || GetLastError() == ERROR_PIPE_CONNECTED;
    if (!connected && GetLastError() == ERROR_IO_PENDING) {
      connected = wait_io(pipe.get(), io, false, stop_event_,
                          std::chrono::steady_clock::time_point::max(), moved);
    }
    if (!connected) continue;

    // One deadline covers the read and the receipt, so the handler's time comes out of it: a
    // handler that takes 1.5 s leaves at most 0.5 s for the receipt.
    auto deadline = std::chrono::steady_clock::now() + windows_handover_message_deadline;
    io = OVERLAPPED{};
    io.hEvent = event.get();
    ResetEvent(io.hEvent);
    bool done =
        ReadFile(pipe.get(), message.data(), static_cast<DWORD>(message.size()), nullptr, &io) != 0;
    bool read = wait_io(pipe.get(), io, done, stop_event_, deadline, moved);
    if (read && moved <= max_handover_bytes) {
      if (auto handover = decode_handover(std::string_view(message.data(), moved))) {
        // The receipt follows the handler's return, so it tells the client that the arguments were
        // handled and not merely read. A message that is too long or cannot be decoded gets none.
        handler(*handover);
        io = OVERLAPPED{};
        io.hEvent = event.get();
        ResetEvent(io.hEvent);
        const char receipt = '1';
        done = WriteFile(pipe.get(), &receipt, 1, nullptr, &io) != 0;
        wait_io(pipe.get(), io, done, stop_event_, deadline, moved);
        // Disconnecting discards what the client has not read yet, so the receipt is flushed
        // first.
        FlushFileBuffers(pipe.get());
      }
    }
    // The pipe allows a single instance, so this one must be closed at the end of the pass before
    // the next can be created. A launch that arrives in between finds no free pipe and tries
    // again.
    DisconnectNamedPipe(pipe.get());
  }
}

Result<void> WindowsSingleInstance::hand_over(const HandOver& handover) const {
  if (role_ != Role::Secondary) return Error{"not a second instance"};
  std::string message = encode_handover(handover);
  if (message.size() > max_handover_bytes) return Error{"the arguments are too long to hand over"};
  const auto deadline = std::chrono::steady_clock::now() + windows_handover_launch_deadline;
  Handle pipe;
  // The running instance may still be making its pipe, or serving another launch.
  while (std::chrono::steady_clock::now() < deadline) {
    // The identification level lets the pipe's server learn who the client is, but not act in its
    // name.
    pipe.reset(CreateFileW(
        pipe_name_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
        FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr));
    if (pipe.get() != INVALID_HANDLE_VALUE) break;
    // Failures to open are all retried alike, at most about 100 times within the 5000 ms.
    Sleep(50);
  }
  if (!pipe || pipe.get() == INVALID_HANDLE_VALUE)
    return Error{"the running instance did not answer"};
  // The client end of a pipe opens in byte mode, whatever the server chose.
  DWORD mode = PIPE_READMODE_MESSAGE;
  SetNamedPipeHandleState(pipe.get(), &mode, nullptr, nullptr);
  Handle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  OVERLAPPED io{};
  io.hEvent = event.get();
  DWORD moved = 0;
  bool done =
      WriteFile(pipe.get(), message.data(), static_cast<DWORD>(message.size()), nullptr, &io) != 0;
  if (!wait_io(pipe.get(), io, done, nullptr, deadline, moved) || moved != message.size())
    return Error{"the running instance did not take the arguments"};
  io = OVERLAPPED{};
  io.hEvent = event.get();
  ResetEvent(io.hEvent);
  char receipt = 0;
  done = ReadFile(pipe.get(), &receipt, 1, nullptr, &io) != 0;
  if (!wait_io(pipe.get(), io, done, nullptr, deadline, moved) || moved != 1 || receipt != '1')
    return Error{"the running instance did not confirm the hand-over"};
  return {};
}

}  // namespace twl

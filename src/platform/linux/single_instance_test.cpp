#include "platform/linux/single_instance.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

namespace twl {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A uid that is not ours, for folders and processes of "another user" (needs root to use).
constexpr uid_t other_uid = 65534;

struct TempDir {
  std::filesystem::path path;
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "twl-si-XXXXXX").string();
    path = ::mkdtemp(pattern.data());
  }
  ~TempDir() { std::filesystem::remove_all(path); }
};

mode_t mode_of(const std::string& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 0777;
}

sockaddr_un unix_address(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  return address;
}

// A peer that speaks to the socket directly, as any local process of this user could.
int raw_connect(const std::string& path) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  sockaddr_un address = unix_address(path);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// True once the other end has closed the connection (a reset when it left data unread).
bool closed_by_peer(int fd) {
  char byte;
  ssize_t n = ::recv(fd, &byte, 1, MSG_DONTWAIT);
  return n == 0 || (n < 0 && errno == ECONNRESET);
}

// Deadlines short enough for a test to see them pass.
constexpr HandoverDeadlines short_deadlines{400ms, 400ms};

// A running instance and its hand-overs as they arrive.
struct Running {
  TempDir dir;
  std::mutex mutex;
  std::vector<HandOver> received;
  SingleInstance first;  // ends first: no hand-over after the others

  explicit Running(HandoverDeadlines deadlines = {}) : first(dir.path, "app.test", deadlines) {
    EXPECT_EQ(first.role(), SingleInstance::Role::Primary) << first.error();
    first.listen([this](const HandOver& h) {
      std::lock_guard lock(mutex);
      received.push_back(h);
    });
  }
  std::size_t count() {
    std::lock_guard lock(mutex);
    return received.size();
  }
  // A later launch: its result, and how long it took.
  std::pair<Result<void>, Clock::duration> launch(const HandOver& handover) {
    SingleInstance second(dir.path, "app.test");
    EXPECT_EQ(second.role(), SingleInstance::Role::Secondary);
    auto start = Clock::now();
    Result<void> handed = second.hand_over(handover);
    return {handed, Clock::now() - start};
  }
};

TEST(SingleInstance, SecondInstanceHandsOverToFirst) {
  Running running;
  EXPECT_EQ(mode_of(running.dir.path / "app.test.lock"), 0600u);
  EXPECT_EQ(mode_of(running.first.socket_path()), 0600u);

  HandOver sent{{"--autostart", "a b"}, "/some/folder"};
  Result<void> handed = running.launch(sent).first;
  EXPECT_TRUE(handed.ok()) << describe(handed);
  std::lock_guard lock(running.mutex);
  ASSERT_EQ(running.received.size(), 1u);
  EXPECT_EQ(running.received[0], sent);
}

TEST(SingleInstance, LockIsFreedWhenTheFirstEnds) {
  TempDir dir;
  {
    SingleInstance first(dir.path, "app.test");
    ASSERT_EQ(first.role(), SingleInstance::Role::Primary);
  }
  SingleInstance next(dir.path, "app.test");
  EXPECT_EQ(next.role(), SingleInstance::Role::Primary) << next.error();
  SingleInstance other_app(dir.path, "app.other");
  EXPECT_EQ(other_app.role(), SingleInstance::Role::Primary);
}

TEST(SingleInstance, MissingFolderFails) {
  TempDir dir;
  SingleInstance nobody(dir.path / "missing", "app.test");
  EXPECT_EQ(nobody.role(), SingleInstance::Role::Failed);
  EXPECT_FALSE(nobody.error().empty());
}

TEST(SingleInstance, TricklingPeerIsDroppedAndHoldsUpNoLaunch) {
  Running running({1000ms, handover_launch_deadline});
  int slow = raw_connect(running.first.socket_path());
  ASSERT_GE(slow, 0);
  // One byte every 50 ms: each read is quick, the whole message never ends.
  std::atomic<bool> stop{false};
  std::thread trickle([&] {
    for (int i = 0; i < 200 && !stop; ++i) {
      ::send(slow, "{", 1, MSG_NOSIGNAL);
      std::this_thread::sleep_for(50ms);
    }
  });
  std::this_thread::sleep_for(100ms);

  auto [handed, took] = running.launch({{"--later"}, "/"});
  EXPECT_TRUE(handed.ok()) << describe(handed);
  // Not held up by the trickling peer: through while that one is still being read.
  EXPECT_FALSE(closed_by_peer(slow)) << "the launch took " << took.count() << " ns";
  EXPECT_EQ(running.count(), 1u);

  auto until = Clock::now() + 1000ms + 2s;
  while (!closed_by_peer(slow) && Clock::now() < until) std::this_thread::sleep_for(50ms);
  EXPECT_TRUE(closed_by_peer(slow)) << "the trickling peer is still being read";
  stop = true;
  trickle.join();
  ::close(slow);
}

TEST(SingleInstance, LaunchGetsThroughAFullQueue) {
  Running running(short_deadlines);
  // Silent peers until the listener reads as many as it will at once and its listen queue is
  // full: a further connect finds no room.
  std::vector<int> silent;
  bool full = false;
  for (auto until = Clock::now() + 1500ms; !full && Clock::now() < until;) {
    if (int fd = raw_connect(running.first.socket_path()); fd >= 0)
      silent.push_back(fd);
    else if (silent.size() >= max_handover_peers + 8)
      full = errno == EAGAIN;
    else
      std::this_thread::sleep_for(10ms);
  }
  ASSERT_TRUE(full) << silent.size() << " peers connected";

  auto [handed, took] = running.launch({{"--later"}, "/"});
  EXPECT_TRUE(handed.ok()) << describe(handed);
  EXPECT_LT(took, short_deadlines.message + 2s);
  EXPECT_EQ(running.count(), 1u);
  for (int fd : silent) ::close(fd);
}

TEST(SingleInstance, LaunchGivesUpOnAnInstanceThatNeverAnswers) {
  TempDir dir;
  SingleInstance stuck(dir.path, "app.test");  // holds the lock, never listens
  ASSERT_EQ(stuck.role(), SingleInstance::Role::Primary);
  std::vector<int> queued;
  for (int i = 0; i < 20; ++i)
    if (int fd = raw_connect(stuck.socket_path()); fd >= 0) queued.push_back(fd);

  SingleInstance second(dir.path, "app.test", short_deadlines);
  ASSERT_EQ(second.role(), SingleInstance::Role::Secondary);
  auto start = Clock::now();
  Result<void> handed = second.hand_over({{}, "/"});
  auto waited = Clock::now() - start;
  EXPECT_GE(waited, short_deadlines.launch - 60ms);  // tried until the deadline, not once
  EXPECT_LT(waited, short_deadlines.launch + 1s);
  ASSERT_FALSE(handed.ok());
  EXPECT_NE(handed.error().message.find("no answer"), std::string::npos) << describe(handed);
  for (int fd : queued) ::close(fd);
}

TEST(SingleInstance, ListenerOutlivesAcceptFailures) {
  Running running;
  // A peer queued while the process has no file handle left: every accept fails (EMFILE).
  int peer = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Made before the handles run out: the sanitizers need one for checks on types they meet first.
  std::string message = encode_handover({{"--queued"}, "/"});
  rlimit saved{};
  ::getrlimit(RLIMIT_NOFILE, &saved);
  rlimit low = saved;
  low.rlim_cur = 256;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  std::vector<int> hogs;
  for (int fd; (fd = ::dup(peer)) >= 0;) hogs.push_back(fd);
  sockaddr_un address = unix_address(running.first.socket_path());
  ASSERT_EQ(::connect(peer, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::send(peer, message.data(), message.size(), MSG_NOSIGNAL);
  ::shutdown(peer, SHUT_WR);
  std::this_thread::sleep_for(500ms);
  for (int fd : hogs) ::close(fd);
  ::setrlimit(RLIMIT_NOFILE, &saved);

  // The queued peer is served once handles are free again, and later launches too.
  auto until = Clock::now() + 3s;
  while (running.count() < 1 && Clock::now() < until) std::this_thread::sleep_for(50ms);
  EXPECT_EQ(running.count(), 1u);
  auto [handed, took] = running.launch({{"--later"}, "/"});
  EXPECT_TRUE(handed.ok()) << describe(handed);
  EXPECT_LT(took, 3s);
  ::close(peer);
}

TEST(SingleInstance, HandOverOnlyToAnInstanceOfThisUser) {
  if (::getuid() != 0) GTEST_SKIP() << "needs root to run a process as another user";
  TempDir dir;
  ::chmod(dir.path.c_str(), 0777);
  std::string lock = (dir.path / "app.test.lock").string();
  std::string sock = (dir.path / "app.test.sock").string();
  int ready[2], hold[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(hold), 0);
  pid_t child = ::fork();
  if (child == 0) {
    // Another user got there first: its lock, its listening socket.
    ::close(ready[0]);
    ::close(hold[1]);
    if (::setgid(other_uid) != 0 || ::setuid(other_uid) != 0) ::_exit(1);
    int lock_fd = ::open(lock.c_str(), O_RDWR | O_CREAT, 0666);
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = unix_address(sock);
    if (lock_fd < 0 || ::flock(lock_fd, LOCK_EX) != 0 ||
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 8) != 0)
      ::_exit(2);
    ::write(ready[1], "r", 1);
    char byte;
    ::read(hold[0], &byte, 1);  // until the test is done
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(hold[0]);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the other user's instance did not start";

  SingleInstance launch(dir.path, "app.test");
  ASSERT_EQ(launch.role(), SingleInstance::Role::Secondary);
  Result<void> handed = launch.hand_over({{"--secret"}, "/home/me"});
  ASSERT_FALSE(handed.ok());
  EXPECT_NE(handed.error().message.find("another user"), std::string::npos) << describe(handed);

  ::close(hold[1]);
  ::close(ready[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
}

// The runtime folder: $XDG_RUNTIME_DIR only when it is ours and no one else can write to it.
TEST(RuntimeFolder, SharedOrForeignFoldersAreNotUsed) {
  TempDir root;
  auto folder = [&](const char* name, mode_t mode) {
    std::string path = (root.path / name).string();
    ::mkdir(path.c_str(), 0700);
    ::chmod(path.c_str(), mode);
    return path;
  };
  std::string own = folder("own", 0700);
  std::string readable = folder("readable", 0755);
  std::string world = folder("world", 0777);
  std::string sticky = folder("sticky", 01777);
  std::string group = folder("group", 0770);
  // A folder of another user: one we give away when we may, else the root folder.
  std::string foreign = "/";
  if (::getuid() == 0) {
    foreign = folder("foreign", 0700);
    ASSERT_EQ(::chown(foreign.c_str(), other_uid, other_uid), 0);
  }
  std::string missing = (root.path / "missing").string();
  std::string fallback = (root.path / "fallback").string();

  struct Case {
    const char* xdg;
    std::string expected;
    bool noticed;
  };
  const Case cases[] = {
      {own.c_str(), own, false},         {readable.c_str(), readable, false},
      {nullptr, fallback, false},        {"", fallback, false},
      {"relative/dir", fallback, true},  {world.c_str(), fallback, true},
      {sticky.c_str(), fallback, true},  {group.c_str(), fallback, true},
      {foreign.c_str(), fallback, true}, {missing.c_str(), fallback, true},
  };
  for (const auto& c : cases) {
    RuntimeDir chosen = choose_runtime_dir(c.xdg, fallback);
    ASSERT_TRUE(chosen.path.ok()) << (c.xdg ? c.xdg : "(unset)") << ": " << describe(chosen.path);
    EXPECT_EQ(*chosen.path, c.expected) << (c.xdg ? c.xdg : "(unset)");
    EXPECT_EQ(!chosen.notice.empty(), c.noticed) << chosen.notice;
  }
  EXPECT_EQ(mode_of(fallback), 0700u);
}

TEST(RuntimeFolder, FallbackMustBeOursAndPrivate) {
  TempDir root;
  std::string open_folder = (root.path / "open").string();
  ::mkdir(open_folder.c_str(), 0700);
  ::chmod(open_folder.c_str(), 0755);
  std::string link = (root.path / "link").string();
  std::string target = (root.path / "target").string();
  ::mkdir(target.c_str(), 0700);
  ::symlink(target.c_str(), link.c_str());
  for (const std::string& fallback : {open_folder, link}) {
    RuntimeDir chosen = choose_runtime_dir(nullptr, fallback);
    ASSERT_FALSE(chosen.path.ok()) << fallback;
    EXPECT_FALSE(chosen.path.error().message.empty()) << fallback;
  }
}

}  // namespace
}  // namespace twl

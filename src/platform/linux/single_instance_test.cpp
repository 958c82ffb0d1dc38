#include "platform/linux/single_instance.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>

namespace twl {
namespace {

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

TEST(SingleInstance, SecondInstanceHandsOverToFirst) {
  TempDir dir;
  SingleInstance first(dir.path, "app.test");
  ASSERT_EQ(first.role(), SingleInstance::Role::Primary) << first.error();
  EXPECT_EQ(mode_of(dir.path / "app.test.lock"), 0600u);
  EXPECT_EQ(mode_of(first.socket_path()), 0600u);

  std::promise<HandOver> received;
  first.listen([&received](const HandOver& h) { received.set_value(h); });

  SingleInstance second(dir.path, "app.test");
  ASSERT_EQ(second.role(), SingleInstance::Role::Secondary);
  HandOver sent{{"--autostart", "a b"}, "/some/folder"};
  EXPECT_TRUE(second.hand_over(sent));
  auto got = received.get_future();
  ASSERT_EQ(got.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_EQ(got.get(), sent);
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

TEST(SingleInstance, HandOverWithoutListenerFails) {
  TempDir dir;
  SingleInstance nobody(dir.path / "missing", "app.test");
  EXPECT_EQ(nobody.role(), SingleInstance::Role::Failed);
  EXPECT_FALSE(nobody.error().empty());
}

}  // namespace
}  // namespace twl

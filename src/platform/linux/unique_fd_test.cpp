#include "platform/linux/unique_fd.h"

#include <fcntl.h>
#include <gtest/gtest.h>

namespace twl {
namespace {

bool is_open(int fd) {
  return ::fcntl(fd, F_GETFD) != -1;
}

// Exactly one owner closes, once: the last one, whichever way it goes.
TEST(UniqueFd, TheLastOwnerClosesOnce) {
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
  {
    UniqueFd read_end(ends[0]);
    UniqueFd moved(std::move(read_end));
    EXPECT_FALSE(read_end);
    EXPECT_EQ(moved.get(), ends[0]);
    UniqueFd assigned(ends[1]);
    assigned = std::move(moved);  // closes the write end it held
    EXPECT_FALSE(is_open(ends[1]));
    EXPECT_TRUE(is_open(ends[0]));
    int kept = assigned.release();
    EXPECT_FALSE(assigned);
    EXPECT_EQ(kept, ends[0]);
    assigned.reset(kept);
  }
  EXPECT_FALSE(is_open(ends[0]));
}

}  // namespace
}  // namespace twl

#include "platform/linux/pulse_master_volume.h"

#include <gtest/gtest.h>

#include "support/fixture_tree.h"

namespace twl {
namespace {

// Readings against a live server run in the services tests.
TEST(PulseMasterVolume, NoServerMeansNoReading) {
  test_support::FixtureTree empty;
  PulseMasterVolume volume("unix:" + empty.root() + "/native");
  EXPECT_EQ(volume.read(), std::nullopt);
}

}  // namespace
}  // namespace twl

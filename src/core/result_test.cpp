/*
 * Checks that a Result keeps either its value or its reason, using two small functions that return
 * one or the other through implicit conversions.
 */
#include "core/result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace twl {
namespace {

// The virtual destructor lets a unique_ptr<Base> destroy a Derived, and makes the dynamic_cast
// below possible.
struct Base {
  virtual ~Base() = default;
};
struct Derived : Base {};

Result<std::string> name_of(int n) {
  if (n < 0) return Error{"negative"};
  return "n";  // a literal becomes the value
}

Result<std::unique_ptr<Base>> make(bool ok) {
  if (!ok) return Error{"cannot make it"};
  return std::make_unique<Derived>();  // a derived pointer becomes the value
}

TEST(Result, HoldsTheValueOrTheReason) {
  Result<std::string> good = name_of(1);
  ASSERT_TRUE(good.ok());
  EXPECT_TRUE(static_cast<bool>(good));
  EXPECT_EQ(*good, "n");
  EXPECT_EQ(good->size(), 1u);

  Result<std::string> bad = name_of(-1);
  EXPECT_FALSE(bad.ok());
  EXPECT_FALSE(static_cast<bool>(bad));
  EXPECT_EQ(bad.error().message, "negative");
  EXPECT_EQ(describe(good), "ok");
  EXPECT_EQ(describe(bad), "negative");
}

TEST(Result, MovesAnOwnedValueOut) {
  Result<std::unique_ptr<Base>> made = make(true);
  ASSERT_TRUE(made.ok());
  // std::move selects the && overload of value(). On an lvalue, value() gives a reference, and a
  // unique_ptr cannot be copied from it.
  std::unique_ptr<Base> owned = std::move(made).value();
  EXPECT_NE(dynamic_cast<Derived*>(owned.get()), nullptr);
  EXPECT_EQ(make(false).error().message, "cannot make it");
}

TEST(Result, VoidIsSuccessUnlessGivenAnError) {
  Result<void> done;
  EXPECT_TRUE(done.ok());
  // Success is held in a flag, not judged by whether the message is empty.
  Result<void> failed = Error{"why"};
  EXPECT_FALSE(failed.ok());
  EXPECT_EQ(failed.error().message, "why");
  // A failure with no words is still a failure.
  EXPECT_FALSE(Result<void>(Error{}).ok());
}

}  // namespace
}  // namespace twl

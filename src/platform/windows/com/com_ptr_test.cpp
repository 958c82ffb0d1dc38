#include "platform/windows/com/com_ptr.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "platform/windows/com/callback.h"

namespace twl {
namespace {

// Two handler interfaces of our own: objects whose references can be counted and whose end
// can be seen.
struct Ping : com::Object<com::CallbackVtbl<>> {
  static constexpr GUID iid = com::guid("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
};
struct Pong : com::Object<com::CallbackVtbl<>> {
  static constexpr GUID iid = com::guid("F0E1D2C3-B4A5-9687-7869-5A4B3C2D1E0F");
};

ULONG references(Ping* object) {
  object->AddRef();
  return object->Release();
}

// A new Ping whose end `alive` reports.
ComPtr<Ping> make_ping(std::weak_ptr<int>& alive) {
  auto token = std::make_shared<int>();
  alive = token;
  return com::Callback<Ping>::make([token] { return S_OK; });
}

TEST(ComPtr, HoldsExactlyOneReferenceThroughMovesAndShares) {
  std::weak_ptr<int> first_alive, second_alive;
  ComPtr<Ping> first = make_ping(first_alive);
  Ping* raw = first.get();
  EXPECT_EQ(references(raw), 1u);

  ComPtr<Ping> shared = ComPtr<Ping>::share(raw);
  EXPECT_EQ(references(raw), 2u);
  ComPtr<Ping> moved = std::move(first);
  EXPECT_FALSE(first);
  EXPECT_EQ(moved.get(), raw);
  EXPECT_EQ(references(raw), 2u);

  // Assigning over a holder gives up what it held.
  ComPtr<Ping> second = make_ping(second_alive);
  second = std::move(moved);
  EXPECT_TRUE(second_alive.expired());
  EXPECT_EQ(second.get(), raw);
  EXPECT_EQ(references(raw), 2u);

  *second.put() = nullptr;  // an out parameter drops what was held first
  EXPECT_EQ(references(raw), 1u);
  shared.reset();
  EXPECT_TRUE(first_alive.expired());
}

TEST(ComPtr, QueryGivesTheOtherInterfaceOrNothing) {
  std::weak_ptr<int> alive;
  ComPtr<Ping> ping = make_ping(alive);
  {
    ComPtr<Ping> again = query<Ping>(ping.get());
    EXPECT_EQ(again.get(), ping.get());
    EXPECT_EQ(references(ping.get()), 2u);
    EXPECT_FALSE(query<Pong>(ping.get()));
    EXPECT_EQ(references(ping.get()), 2u);
  }
  EXPECT_EQ(references(ping.get()), 1u);
  EXPECT_FALSE(query<Pong>(static_cast<Ping*>(nullptr)));
}

}  // namespace
}  // namespace twl

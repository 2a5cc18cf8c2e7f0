// The runtime's own small containers: the inline vector of an object's components and children,
// and the callback that event listeners are kept in.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <set>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/callback.h"
#include "platform/core/component_class.h"
#include "platform/core/small_vector.h"

namespace platform::testing {
namespace {

// Counts how many are alive, so that a lost or doubled element shows.
struct Item {
  explicit Item(int v, int& alive) : value(std::make_unique<int>(v)), alive(&alive) { ++alive; }
  Item(Item&& o) noexcept : value(std::move(o.value)), alive(o.alive) { ++*alive; }
  Item& operator=(Item&& o) noexcept {
    value = std::move(o.value);
    return *this;
  }
  ~Item() { --*alive; }
  std::unique_ptr<int> value;
  int* alive;
};

std::vector<int> values(const SmallVector<Item, 3>& v) {
  std::vector<int> out;
  for (const Item& i : v) out.push_back(*i.value);
  return out;
}

TEST(SmallVector, KeepsOrderAndEveryElementInsideAndPastItsInlineRoom) {
  struct Case {
    int count;
    int erase_at;  // then one erased there
  };
  for (const Case c : {Case{2, 0}, Case{3, 2}, Case{4, 1}, Case{9, 8}, Case{9, 0}}) {
    int alive = 0;
    {
      SmallVector<Item, 3> v;
      std::vector<int> want;
      for (int i = 0; i < c.count; ++i) {
        v.push_back(Item(i, alive));
        want.push_back(i);
      }
      EXPECT_EQ(values(v), want) << c.count;
      EXPECT_EQ(alive, c.count);
      v.erase(v.begin() + c.erase_at);
      want.erase(want.begin() + c.erase_at);
      EXPECT_EQ(values(v), want) << c.count;
      EXPECT_EQ(v.size(), want.size());
      EXPECT_EQ(alive, c.count - 1);
      std::vector<int> backwards(v.size());
      std::transform(v.rbegin(), v.rend(), backwards.rbegin(), [](const Item& i) { return *i.value; });
      EXPECT_EQ(backwards, want);
    }
    EXPECT_EQ(alive, 0) << c.count;  // the vector's end destroys what is left, inline or not
  }
}

TEST(SmallVector, ErasesARunAndTakesACopyOfItsOwnElement) {
  SmallVector<int, 2> v;
  for (int i = 0; i < 6; ++i) v.push_back(i);
  v.erase(std::remove_if(v.begin(), v.end(), [](int x) { return x % 2 == 1; }), v.end());
  EXPECT_EQ(std::vector<int>(v.begin(), v.end()), (std::vector<int>{0, 2, 4}));
  // A push of one of its own elements when full: the copy is taken before the storage moves.
  SmallVector<std::string, 2> s;
  s.push_back(std::string(40, 'a'));
  s.push_back(std::string(40, 'b'));
  s.push_back(s[0]);
  EXPECT_EQ(s[2], std::string(40, 'a'));
  s.clear();
  EXPECT_TRUE(s.empty());
}

TEST(SmallVector, CopiesAndMovesLeaveBothSidesWhole) {
  for (int count : {1, 2, 5}) {  // inside its room, full, and on the heap
    SmallVector<std::string, 2> v;
    std::vector<std::string> want;
    for (int i = 0; i < count; ++i) {
      v.push_back(std::string(20, static_cast<char>('a' + i)));
      want.push_back(v.back());
    }
    SmallVector<std::string, 2> copy = v;
    EXPECT_EQ(std::vector<std::string>(copy.begin(), copy.end()), want);
    EXPECT_EQ(std::vector<std::string>(v.begin(), v.end()), want);
    SmallVector<std::string, 2> moved = std::move(copy);
    EXPECT_EQ(std::vector<std::string>(moved.begin(), moved.end()), want);
    EXPECT_TRUE(copy.empty());
    copy.push_back("again");  // a moved-from one is usable
    EXPECT_EQ(copy.size(), 1u);
    SmallVector<std::string, 2> assigned;
    assigned.push_back("old");
    assigned = std::move(moved);
    EXPECT_EQ(std::vector<std::string>(assigned.begin(), assigned.end()), want);
    assigned = v;
    EXPECT_EQ(std::vector<std::string>(assigned.begin(), assigned.end()), want);
  }
}

TEST(ComponentPool, SlotsAreAlignedApartAndReusedFirst) {
  struct Shape {
    std::size_t size;
    std::size_t align;
  };
  // Pools of every shape take turns from one arena, as a runtime's classes do: from its shared
  // blocks, and past them (the large shapes) from blocks of their own.
  ChunkArena arena;
  const Shape shapes[] = {{40, 8}, {64, 64}, {24, 16}, {300, 8}, {8, 256}, {5000, 8}, {20000, 128}};
  std::vector<std::unique_ptr<ComponentPool>> pools;
  for (const Shape& sh : shapes) pools.push_back(std::make_unique<ComponentPool>(sh.size, sh.align, arena));
  std::vector<std::vector<char*>> slots(std::size(shapes));
  for (int i = 0; i < 200; ++i) {  // past the first few chunks of each
    for (std::size_t s = 0; s < std::size(shapes); ++s) {
      auto* p = static_cast<char*>(pools[s]->allocate());
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % shapes[s].align, 0u) << shapes[s].size;
      std::memset(p, i + static_cast<int>(s), shapes[s].size);  // the whole slot is ours: an overlap shows below
      slots[s].push_back(p);
    }
  }
  std::set<char*> all;
  for (std::size_t s = 0; s < std::size(shapes); ++s) {
    for (int i = 0; i < 200; ++i) {
      const auto want = static_cast<unsigned char>(i + static_cast<int>(s));
      EXPECT_EQ(static_cast<unsigned char>(slots[s][i][0]), want) << shapes[s].size;
      EXPECT_EQ(static_cast<unsigned char>(slots[s][i][shapes[s].size - 1]), want) << shapes[s].size;
    }
    all.insert(slots[s].begin(), slots[s].end());
    pools[s]->release(slots[s][17]);
    EXPECT_EQ(pools[s]->allocate(), slots[s][17]);
  }
  EXPECT_EQ(all.size(), 200 * std::size(shapes));
}

TEST(Callback, CallsCopiesAndMovesSmallAndLargeTargets) {
  int calls = 0;
  std::string big(100, 'x');
  auto small = [&calls](int n) { calls += n; };
  auto large = [&calls, big, pad = std::array<char, 64>{}](int n) { calls += n * static_cast<int>(big.size() / 100); };
  for (int variant = 0; variant < 2; ++variant) {
    calls = 0;
    Callback<void(int)> f;
    if (variant == 0)
      f = small;
    else
      f = large;
    ASSERT_TRUE(f);
    f(1);
    Callback<void(int)> copy = f;
    copy(2);
    Callback<void(int)> moved = std::move(copy);
    EXPECT_FALSE(copy);
    moved(3);
    f = moved;  // assigned over a live target
    f(4);
    EXPECT_EQ(calls, 10) << variant;
  }
}

TEST(Callback, EmptyFromNothingAnEmptyFunctionOrANullPointer) {
  EXPECT_FALSE(Callback<void()>());
  EXPECT_FALSE(Callback<void()>(nullptr));
  EXPECT_FALSE(Callback<void()>(std::function<void()>()));
  void (*none)() = nullptr;
  EXPECT_FALSE(Callback<void()>(none));
  EXPECT_TRUE(Callback<void()>([] {}));
}

TEST(Callback, KeepsStateAndReturnsAValue) {
  Callback<int()> counter = [n = 0]() mutable { return ++n; };
  EXPECT_EQ(counter(), 1);
  EXPECT_EQ(counter(), 2);
  Callback<int()> copy = counter;  // its own state from here
  EXPECT_EQ(copy(), 3);
  EXPECT_EQ(counter(), 3);
  auto shared = std::make_shared<int>(5);
  Callback<std::string(const std::string&)> text = [shared](const std::string& s) { return s + std::to_string(*shared); };
  EXPECT_EQ(text("v"), "v5");
  text = nullptr;
  EXPECT_EQ(shared.use_count(), 1);  // the target went with it
}

}  // namespace
}  // namespace platform::testing

// The passes run per-class batches merged by first-enable number: these scenarios mix
// classes, change membership while a pass runs, and reuse pooled memory, where a batch or a run
// list that went stale would call the wrong component, call one twice, or skip one.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/runtime.h"
#include "tests/platform/core/recorder.h"

namespace platform::testing {
namespace {

constexpr double kDt = 0.02;  // one frame = one physics step

// Records every pass; `act` runs once, inside its next update. Each K is a class of its own, so
// a batch of its own.
template <int K>
class Actor : public Component {
 public:
  explicit Actor(Trace& t) : trace_(&t) {}
  std::function<void()> act;

 protected:
  void on_enable() override { note("enable"); }
  void on_fixed_update() override { note("fixed"); }
  void on_update() override {
    note("update");
    if (act) std::exchange(act, nullptr)();
  }
  void on_late_update() override { note("late"); }
  void on_disable() override { note("disable"); }

  void note(const char* what) { trace_->push_back(object().name() + "." + what); }

 private:
  Trace* trace_;
};
using A = Actor<0>;
using B = Actor<1>;
using C = Actor<2>;

// Classes that do something in one pass only.
class FixedOnly : public Component {
 public:
  explicit FixedOnly(Trace& t) : trace_(&t) {}

 protected:
  void on_fixed_update() override { trace_->push_back(object().name() + ".fixed"); }

 private:
  Trace* trace_;
};
class UpdateOnly : public Component {
 public:
  explicit UpdateOnly(Trace& t) : trace_(&t) {}

 protected:
  void on_update() override { trace_->push_back(object().name() + ".update"); }

 private:
  Trace* trace_;
};
class LateOnly : public Component {
 public:
  explicit LateOnly(Trace& t) : trace_(&t) {}

 protected:
  void on_late_update() override { trace_->push_back(object().name() + ".late"); }

 private:
  Trace* trace_;
};
// Final classes are called through the virtual path.
class Sealed final : public Component {
 public:
  explicit Sealed(Trace& t) : trace_(&t) {}

 protected:
  void on_update() override { trace_->push_back(object().name() + ".update"); }

 private:
  Trace* trace_;
};
class SealedIdle final : public Component {
 public:
  explicit SealedIdle(Trace&) {}
};

template <class T>
T& make(Runtime& rt, Trace& t, const char* name) {
  return rt.create_object(name).add<T>(t);
}

// What the next frame records.
Trace one_frame(Runtime& rt, Trace& t) {
  t.clear();
  rt.step(kDt);
  return t;
}

struct Scenario {
  const char* name;
  std::function<void(Runtime&, Trace&)> run;
  Trace expected;
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

class Batches : public ::testing::TestWithParam<Scenario> {};

TEST_P(Batches, RecordTheExpectedSequence) {
  Runtime rt;
  Trace trace;
  GetParam().run(rt, trace);
  EXPECT_EQ(trace, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Order, Batches,
    ::testing::Values(
        // Three classes interleaved, and one object enabled last though made first: every pass
        // runs across the batches in first-enable order.
        Scenario{"InterleavedClassesKeepFirstEnableOrder",
                 [](Runtime& rt, Trace& t) {
                   auto& late = rt.create_object("c0");
                   late.set_active(false);
                   late.add<C>(t);
                   make<A>(rt, t, "a1");
                   make<B>(rt, t, "b2");
                   make<A>(rt, t, "a3");
                   make<A>(rt, t, "a4");
                   make<B>(rt, t, "b5");
                   late.set_active(true);
                   rt.step(kDt);
                   one_frame(rt, t);
                 },
                 {"a1.fixed", "b2.fixed", "a3.fixed", "a4.fixed", "b5.fixed", "c0.fixed",
                  "a1.update", "b2.update", "a3.update", "a4.update", "b5.update", "c0.update",
                  "a1.late", "b2.late", "a3.late", "a4.late", "b5.late", "c0.late"}},
        // Each class is in the batches of the passes it overrides, at its place in each; a final
        // class runs in order too, and one that does nothing drops out.
        Scenario{"ClassesOverridingOnePassRunOnlyThereInOrder",
                 [](Runtime& rt, Trace& t) {
                   make<LateOnly>(rt, t, "l0");
                   make<A>(rt, t, "a1");
                   make<UpdateOnly>(rt, t, "u2");
                   make<FixedOnly>(rt, t, "f3");
                   make<SealedIdle>(rt, t, "i4");
                   make<Sealed>(rt, t, "s5");
                   make<B>(rt, t, "b6");
                   rt.step(kDt);
                   one_frame(rt, t);
                 },
                 {"a1.fixed", "f3.fixed", "b6.fixed", "a1.update", "u2.update", "s5.update", "b6.update",
                  "l0.late", "a1.late", "b6.late"}},
        // Enabled, then disabled before its start, then started two frames on: it runs at the
        // place of its first enabling, ahead of one enabled after it.
        Scenario{"LateStarterTakesItsFirstEnablePlace",
                 [](Runtime& rt, Trace& t) {
                   auto& a = make<A>(rt, t, "a0");
                   a.set_enabled(false);
                   make<B>(rt, t, "b1");
                   make<A>(rt, t, "a2");
                   rt.step(kDt);
                   rt.step(kDt);
                   a.set_enabled(true);
                   one_frame(rt, t);
                 },
                 {"a0.fixed", "b1.fixed", "a2.fixed", "a0.update", "b1.update", "a2.update", "a0.late",
                  "b1.late", "a2.late"}},
        // During a1's update: b2 (later, another class) is disabled, a3 (later, same class) is
        // disabled and enabled again, a4 (disabled a frame ago) is enabled again, a0 (already
        // updated) is disabled. The disabled ones are not called again this frame; the ones
        // enabled again run at their places still ahead.
        Scenario{"DisableAndEnableDuringAPass",
                 [](Runtime& rt, Trace& t) {
                   auto& a0 = make<A>(rt, t, "a0");
                   auto& a1 = make<A>(rt, t, "a1");
                   auto& b2 = make<B>(rt, t, "b2");
                   auto& a3 = make<A>(rt, t, "a3");
                   auto& a4 = make<A>(rt, t, "a4");
                   rt.step(kDt);
                   a4.set_enabled(false);
                   a1.act = [&] {
                     b2.set_enabled(false);
                     a3.set_enabled(false);
                     a3.set_enabled(true);
                     a4.set_enabled(true);
                     a0.set_enabled(false);
                   };
                   t.clear();
                   rt.run_frames(2, kDt);
                 },
                 {"a0.fixed", "a1.fixed", "b2.fixed", "a3.fixed", "a0.update", "a1.update", "b2.disable",
                  "a3.disable",
                  "a3.enable", "a4.enable", "a0.disable", "a3.update", "a4.update", "a1.late", "a3.late",
                  "a4.late",
                  // the next frame: as the first, less the two disabled
                  "a1.fixed", "a3.fixed", "a4.fixed", "a1.update", "a3.update", "a4.update", "a1.late",
                  "a3.late", "a4.late"}},
        // During a1's update it destroys a2 (same batch, later) and the object of a3, and
        // destroys a4 at once: none of them is called again. a0 destroys itself from its own
        // update and is not called in the late pass.
        Scenario{"DestroyDuringAPass",
                 [](Runtime& rt, Trace& t) {
                   auto& a0 = make<A>(rt, t, "a0");
                   auto& a1 = make<A>(rt, t, "a1");
                   auto& a2 = make<A>(rt, t, "a2");
                   auto& a3 = make<A>(rt, t, "a3");
                   auto& a4 = make<A>(rt, t, "a4");
                   make<A>(rt, t, "a5");
                   rt.step(kDt);
                   a0.act = [&] { rt.destroy(a0); };
                   a1.act = [&] {
                     rt.destroy(a2);
                     rt.destroy(a3.object());
                     rt.destroy_immediate(a4);
                   };
                   t.clear();
                   rt.run_frames(2, kDt);
                 },
                 {"a0.fixed", "a1.fixed", "a2.fixed", "a3.fixed", "a4.fixed", "a5.fixed", "a0.update",
                  "a1.update", "a4.disable", "a5.update", "a1.late", "a5.late", "a0.disable", "a2.disable",
                  "a3.disable",
                  // the next frame: the two left
                  "a1.fixed", "a5.fixed", "a1.update", "a5.update", "a1.late", "a5.late"}},
        // Components added during a pass wake and enable in the call, and join the passes from
        // the next frame on, after those enabled before them.
        Scenario{"ComponentAddedDuringAPassJoinsNextFrame",
                 [](Runtime& rt, Trace& t) {
                   auto& a0 = make<A>(rt, t, "a0");
                   make<B>(rt, t, "b1");
                   rt.step(kDt);
                   a0.act = [&] {
                     a0.object().add<B>(t);
                     rt.create_object("n").add<A>(t);
                   };
                   t.clear();
                   rt.run_frames(2, kDt);
                 },
                 {"a0.fixed", "b1.fixed", "a0.update", "a0.enable", "n.enable", "b1.update", "a0.late",
                  "b1.late", "a0.fixed", "b1.fixed", "a0.fixed", "n.fixed", "a0.update", "b1.update",
                  "a0.update", "n.update", "a0.late", "b1.late", "a0.late", "n.late"}},
        // Quitting from an update tears the scene down: the rest of the pass calls nobody, and
        // the batches' memory outlives the pass.
        Scenario{"QuitDuringAPassCallsNobodyAfter",
                 [](Runtime& rt, Trace& t) {
                   auto& a0 = make<A>(rt, t, "a0");
                   make<A>(rt, t, "a1");
                   make<B>(rt, t, "b2");
                   rt.step(kDt);
                   a0.act = [&] { rt.quit(); };
                   t.clear();
                   rt.run_frames(2, kDt);
                 },
                 {"a0.fixed", "a1.fixed", "b2.fixed", "a0.update", "a0.disable", "a1.disable",
                  "b2.disable"}}),
    [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

// A component destroyed gives its slot back to the pool, and the next one of its class takes
// it: the old Ref must still read as empty, the new one as the new component.
TEST(Pools, ReusedSlotDoesNotBringBackARef) {
  Runtime rt;
  Trace t;
  auto& old = make<A>(rt, t, "old");
  const void* slot = &old;
  Ref<A> old_ref = old;
  rt.destroy(old.object());
  rt.step(kDt);
  auto& fresh = make<A>(rt, t, "fresh");
  ASSERT_EQ(static_cast<const void*>(&fresh), slot);  // the same memory
  Ref<A> fresh_ref = fresh;
  EXPECT_FALSE(old_ref);
  EXPECT_EQ(old_ref.get(), nullptr);
  EXPECT_EQ(fresh_ref.get(), &fresh);
  EXPECT_EQ(fresh.class_name(), "Actor<0>");
  // And it runs in the passes as itself, once.
  EXPECT_EQ(one_frame(rt, t), (Trace{"fresh.fixed", "fresh.update", "fresh.late"}));
}

// A component reaches its runtime through its handle table. With two runtimes holding pools
// of the same class and stepping at different rates, each component must read its own.
class Clocked : public Component {
 public:
  std::vector<float> seen;
  const Runtime* seen_rt = nullptr;

 protected:
  void on_update() override {
    seen.push_back(rt().delta_time());
    seen_rt = &rt();
  }
};

TEST(Pools, EachComponentReachesItsOwnRuntime) {
  Runtime a;
  Runtime b;
  auto& in_a = a.create_object("a").add<Clocked>();
  auto& in_b = b.create_object("b").add<Clocked>();
  auto& in_b_child = b.create_object("c", &in_b.object()).add<Clocked>();
  EXPECT_EQ(&in_a.rt(), &a);
  EXPECT_EQ(&in_b.rt(), &b);
  a.step(0.02);
  b.step(0.05);
  a.step(0.01);
  b.set_time_scale(0.5f);  // the same frame length at another scale is another delta
  b.step(0.05);
  b.step(0.05);
  const auto near = [](const std::vector<float>& got, const std::vector<float>& want) {
    if (got.size() != want.size()) return false;
    for (std::size_t i = 0; i < got.size(); ++i)
      if (std::abs(got[i] - want[i]) > 1e-7f) return false;
    return true;
  };
  EXPECT_TRUE(near(in_a.seen, {0.02f, 0.01f}));
  EXPECT_TRUE(near(in_b.seen, {0.05f, 0.025f, 0.025f}));
  EXPECT_EQ(in_b_child.seen, in_b.seen);
  EXPECT_EQ(in_a.seen_rt, &a);
  EXPECT_EQ(in_b.seen_rt, &b);
}

// Chunks double until they reach a size limit, then stay at it: a large class passes the
// limit within a thousand components, and no two of them may share memory before or after.
class Bulky : public Component {
 public:
  explicit Bulky(unsigned char mark) : mark_(mark) {}
  std::array<unsigned char, 4000> bytes{};

 protected:
  void on_update() override { bytes.fill(mark_); }

 private:
  unsigned char mark_;
};

TEST(Pools, ChunksPastTheirSizeLimitKeepComponentsApart) {
  Runtime rt;
  std::vector<Bulky*> all;
  for (int i = 0; i < 1000; ++i) all.push_back(&rt.create_object("o").add<Bulky>(static_cast<unsigned char>(i % 251)));
  rt.step(kDt);
  rt.step(kDt);
  int wrong = 0;
  for (std::size_t i = 0; i < all.size(); ++i)
    for (unsigned char b : all[i]->bytes) wrong += b != static_cast<unsigned char>(i % 251);
  EXPECT_EQ(wrong, 0);
}

// Many classes, objects enabled out of tree order, then frames of destroys, disables and new
// objects: every frame's update pass must be the live, enabled, started components in
// first-enable order, as recorded by their enable notes.
template <std::size_t... K>
auto adders(std::index_sequence<K...>) {
  using Add = void (*)(SceneObject&, Trace&);
  return std::array<Add, sizeof...(K)>{[](SceneObject& o, Trace& t) { o.add<Actor<static_cast<int>(K) + 10>>(t); }...};
}

TEST(Batches, ManyClassesStayInFirstEnableOrderAcrossChanges) {
  Runtime rt;
  Trace t;
  const auto add = adders(std::make_index_sequence<13>{});
  std::vector<Ref<SceneObject>> objects;
  auto spawn = [&](int i, bool active) {
    auto& o = rt.create_object("o" + std::to_string(i));
    o.set_active(active);
    add[static_cast<std::size_t>(i * 7) % add.size()](o, t);
    objects.emplace_back(o);
  };
  std::vector<std::string> first_enabled;  // names in first-enable order
  auto take_enables = [&] {
    for (const std::string& s : t)
      if (s.ends_with(".enable")) {
        const std::string name = s.substr(0, s.size() - 7);
        if (std::find(first_enabled.begin(), first_enabled.end(), name) == first_enabled.end())
          first_enabled.push_back(name);
      }
    t.clear();
  };
  // Odd objects made inactive, then activated in reverse.
  for (int i = 0; i < 80; ++i) spawn(i, i % 2 == 0);
  for (int i = 79; i >= 0; --i)
    if (i % 2 == 1) objects[static_cast<std::size_t>(i)]->set_active(true);
  take_enables();
  rt.step(kDt);  // starts

  for (int frame = 0; frame < 6; ++frame) {
    // Between frames: destroy some, deactivate or reactivate some, make new ones.
    for (std::size_t i = static_cast<std::size_t>(frame); i < objects.size(); i += 9)
      if (objects[i]) rt.destroy(*objects[i]);
    for (std::size_t i = static_cast<std::size_t>(frame) + 3; i < objects.size(); i += 11)
      if (objects[i]) objects[i]->set_active(frame % 2 == 1);
    for (int j = 0; j < 5; ++j) spawn(100 + frame * 5 + j, true);
    take_enables();
    rt.step(kDt);  // the new ones start; the destroyed ones go at its end
    take_enables();

    Trace expected;
    for (const std::string& name : first_enabled) {
      const SceneObject* o = rt.find_path(name);
      if (o != nullptr && o->active_in_hierarchy()) expected.push_back(name + ".update");
    }
    rt.step(kDt);
    Trace updates;
    for (const std::string& s : t)
      if (s.ends_with(".update")) updates.push_back(s);
    EXPECT_EQ(updates, expected) << "frame " << frame;
    take_enables();
  }
}

}  // namespace
}  // namespace platform::testing

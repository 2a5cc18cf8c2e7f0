/*
 * Drives a Runtime through the life of objects and components, from wake to destruction or
 * quitting, and compares the callbacks they note in a shared Trace with a full expected list. A
 * scenario works by order: a mark such as "--frame" pushed between two calls shows which callbacks
 * ran inside the first call and which waited for the step. The plain tests after the scenarios
 * check state rather than order: refs and singleton slots once their target is destroyed, look-ups
 * by type, tag and path, event listeners, and the seeded random range.
 */
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "platform/core/runtime.h"
#include "tests/platform/core/recorder.h"

namespace platform::testing {
namespace {

constexpr double kDt = 0.02;

// The trace is compared whole, so a scenario that cares only about its later part has to clear it
// after the set-up, or the wakes and enables of the set-up count too.
struct Scenario {
  const char* name;
  std::function<void(Runtime&, Trace&)> run;
  Trace expected;
};

// GoogleTest finds this by argument-dependent look-up and prints the name of a failing scenario
// instead of the raw bytes of the struct.
void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

class Lifecycle : public ::testing::TestWithParam<Scenario> {};

TEST_P(Lifecycle, RecordsTheExpectedSequence) {
  Runtime rt;
  Trace trace;
  GetParam().run(rt, trace);
  // Compared while the runtime is still alive, so nothing its destructor may do can enter the
  // result.
  EXPECT_EQ(trace, GetParam().expected);
}

// Quits the game from its start.
class Quitter : public Component {
 public:
  explicit Quitter(Trace& t) : trace_(&t) {}

 protected:
  void on_start() override {
    // Noted before quit(), which calls the quit hooks itself; the other way round Q.quit would
    // stand ahead of Q.start.
    trace_->push_back("Q.start");
    rt().quit();
  }
  void on_application_quit() override { trace_->push_back("Q.quit"); }
  // Wake, enable and disable are not overridden, so Q leaves no such notes and its teardown shows
  // as Q.destroy alone.
  void on_destroy() override { trace_->push_back("Q.destroy"); }

 private:
  Trace* trace_;
};

// A scene with a parent, a child, and an inactive second child.
void build_family(Runtime& rt, Trace& t) {
  // A and B are active when their Recorder is added, so they wake and enable inside add. B is made
  // before C and is therefore child 0 of A.
  auto& a = rt.create_object("A");
  a.add<Recorder>(t);
  auto& b = rt.create_object("B", &a);
  b.add<Recorder>(t);
  auto& c = rt.create_object("C", &a);
  // Must come before the add: on an active object the Recorder would wake at once, and the
  // scenarios that need a C which has not woken would lose it.
  c.set_active(false);
  c.add<Recorder>(t);
}

TemplateRef family_template(Trace& t) {
  // The builder holds t by reference, so the trace has to outlive the template. It takes the
  // runtime from root, since make_template is given none. The labels "car" and "wheel" replace the
  // object names in the notes, which is why a clone named Car(Clone) still records as car.
  return make_template("Car", [&t](SceneObject& root) {
    root.add<Recorder>(t, "car");
    auto& wheel = root.runtime().create_object("Wheel", &root);
    wheel.add<Recorder>(t, "wheel");
  });
}

INSTANTIATE_TEST_SUITE_P(
    Contract, Lifecycle,
    ::testing::Values(
        Scenario{"SceneOpening",
                 [](Runtime& rt, Trace& t) {
                   rt.register_scene(1, "Menu", [&t](Runtime& r) { build_family(r, t); });
                   // Builds the scene inside the call: the wakes and enables land before the
                   // "--frame" mark, while the starts wait for the step. C is inactive and adds
                   // nothing.
                   rt.open_scene_now(1);
                   t.push_back("--frame");
                   rt.step(kDt);
                 },
                 {"A.wake", "A.enable", "B.wake", "B.enable", "--frame", "A.start", "B.start", "A.update",
                  "B.update", "A.late", "B.late"}},
        Scenario{"InactiveObjectWaitsForActivation",
                 [](Runtime& rt, Trace& t) {
                   build_family(rt, t);
                   rt.step(kDt);
                   t.clear();
                   // C wakes and enables inside this call, but its start waits for the next step,
                   // where it comes before the updates. Enabled last, C also runs last in each
                   // pass.
                   rt.find_path("A/C")->set_active(true);
                   t.push_back("--frame");
                   rt.step(kDt);
                 },
                 {"C.wake", "C.enable", "--frame", "C.start", "A.update", "B.update", "C.update", "A.late",
                  "B.late", "C.late"}},
        Scenario{"DeactivateAndReactivateSubtree",
                 [](Runtime& rt, Trace& t) {
                   build_family(rt, t);
                   rt.step(kDt);
                   t.clear();
                   auto* a = rt.find_path("A");
                   // B goes down with its parent although its own flag stays set, so the later
                   // activation brings it back with an enable and no second wake. C was switched
                   // off by itself and stays silent both times.
                   a->set_active(false);
                   rt.step(kDt);  // nothing runs on an inactive subtree
                   a->set_active(true);
                 },
                 {"A.disable", "B.disable", "A.enable", "B.enable"}},
        Scenario{"CloneWakesAndEnablesInsideTheCall",
                 [](Runtime& rt, Trace& t) {
                   auto tpl = family_template(t);
                   t.push_back("--before");
                   // The parent wakes and enables fully before its child does, and both are done
                   // before the call returns.
                   auto& car = rt.instantiate(tpl, Vec3{1, 2, 3}, Quat::identity());
                   t.push_back("--after " + car.name());
                 },
                 {"--before", "car.wake", "car.enable", "wheel.wake", "wheel.enable", "--after Car(Clone)"}},
        Scenario{"PrototypeNeverWakes",
                 [](Runtime& rt, Trace& t) {
                   auto tpl = family_template(t);
                   // Reading the prototype builds the objects without waking them, and the step
                   // after it shows that no frame runs them either.
                   const auto& proto = rt.prototype(tpl);
                   t.push_back(proto.name() + (proto.active_in_hierarchy() ? " active" : " inactive"));
                   rt.step(kDt);
                 },
                 {"Car inactive"}},
        Scenario{"DestroyIsDeferredToTheEndOfTheFrame",
                 [](Runtime& rt, Trace& t) {
                   build_family(rt, t);
                   rt.step(kDt);
                   t.clear();
                   auto* a = rt.find_path("A");
                   // The cast holds only because build_family puts nothing but Recorders on A and
                   // B; another component class there would make it undefined behaviour.
                   for (auto& c : a->components()) static_cast<Recorder&>(*c).record_frames = false;
                   for (auto& c : a->child(0)->components()) static_cast<Recorder&>(*c).record_frames = false;
                   rt.destroy(*a);
                   // The path look-up misses the object at once, though its callbacks come only in
                   // the step below. After that step the pointer a must not be used.
                   t.push_back(rt.find_path("A") == nullptr ? "gone" : "still found");
                   rt.step(kDt);
                 },
                 {"gone", "A.disable", "A.destroy", "B.disable", "B.destroy"}},
        Scenario{"DestroyImmediateRunsCallbacksNow",
                 [](Runtime& rt, Trace& t) {
                   build_family(rt, t);
                   rt.step(kDt);
                   t.clear();
                   rt.destroy_immediate(*rt.find_path("A/B"));
                   t.push_back("--returned");
                 },
                 {"B.disable", "B.destroy", "--returned"}},
        Scenario{"NeverWokenObjectGetsNoDestroy",
                 [](Runtime& rt, Trace& t) {
                   build_family(rt, t);
                   t.clear();
                   rt.destroy(*rt.find_path("A/C"));
                   rt.step(kDt);
                   // rfind with position 0 is a prefix test: it gives 0 for "C.wake" and npos for
                   // "A.update". Everything not from C is dropped, so the empty expected list says
                   // that C got neither a disable nor a destroy.
                   t.erase(std::remove_if(t.begin(), t.end(),
                                          [](const std::string& s) { return s.rfind("C.", 0) != 0; }),
                           t.end());
                 },
                 {}},
        Scenario{"DisabledComponentKeepsItsObjectAlive",
                 [](Runtime& rt, Trace& t) {
                   auto& o = rt.create_object("O");
                   auto& r = o.add<Recorder>(t);
                   // Disabled before its first step, the component has woken but not started. The
                   // first step records nothing, and the start comes in the second, after the
                   // enable.
                   r.set_enabled(false);
                   rt.step(kDt);
                   r.set_enabled(true);
                   rt.step(kDt);
                 },
                 {"O.wake", "O.enable", "O.disable", "O.enable", "O.start", "O.update", "O.late"}},
        Scenario{"QuitRunsHooksThenTearsDown",
                 [](Runtime& rt, Trace& t) {
                   auto& o = rt.create_object("O");
                   o.add<Recorder>(t).record_frames = false;
                   rt.step(kDt);
                   t.clear();
                   // No step follows, so all three notes come from inside this call.
                   rt.quit();
                 },
                 {"O.quit", "O.disable", "O.destroy"}},
        // Quitting from a start tears everything down while the frame's list of starts still
        // holds the others: they never start, and their memory outlives the list.
        Scenario{"QuitFromAStartLetsTheOtherStartsGo",
                 [](Runtime& rt, Trace& t) {
                   // Q is enabled first and so starts first, with A and B still waiting behind it.
                   // The expected list also shows every quit hook running before the first
                   // destroy.
                   rt.create_object("Q").add<Quitter>(t);
                   for (const char* name : {"A", "B"}) rt.create_object(name).add<Recorder>(t).record_frames = false;
                   rt.step(kDt);
                   rt.step(kDt);
                 },
                 {"A.wake", "A.enable", "B.wake", "B.enable", "Q.start", "Q.quit", "A.quit", "B.quit",
                  "Q.destroy", "A.disable", "A.destroy", "B.disable", "B.destroy"}}),
    [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

TEST(Refs, ReadEmptyFromTheMomentOfDestruction) {
  Runtime rt;
  Trace t;
  auto& o = rt.create_object("O");
  Ref<SceneObject> obj = o;
  Ref<Recorder> comp = o.add<Recorder>(t);
  ASSERT_TRUE(obj);
  ASSERT_TRUE(comp);
  // No step lies between this and the checks: the object's ref and its component's ref both turn
  // empty inside the call.
  rt.destroy(o);
  EXPECT_FALSE(obj);
  EXPECT_FALSE(comp);
  EXPECT_EQ(obj.get(), nullptr);
  rt.step(kDt);  // memory released; a new object may reuse the slot
  auto& fresh = rt.create_object("Fresh");
  EXPECT_FALSE(obj);
  EXPECT_TRUE(Ref<SceneObject>(fresh));
}

TEST(Refs, DestroyingOneComponentLeavesTheObject) {
  Runtime rt;
  Trace t;
  auto& o = rt.create_object("O");
  Ref<Recorder> first = o.add<Recorder>(t, "first");
  Ref<Recorder> second = o.add<Recorder>(t, "second");
  rt.destroy(*first);
  EXPECT_FALSE(first);
  EXPECT_TRUE(second);
  // The destroyed component is passed over at once, so the second one answers; the list of
  // components is counted only after the step has removed the first.
  EXPECT_EQ(o.get<Recorder>(), second.get());
  rt.step(kDt);
  EXPECT_EQ(o.components().size(), 1u);
}

struct Part : Component {};
struct Wheel : Part {};
struct Steerable {
  virtual ~Steerable() = default;
};
// Steerable is a base beside Component, so its part of the object can lie at another address, and
// a look-up has to convert the pointer rather than reuse the component's.
struct FrontWheel final : Wheel, Steerable {};
struct Seat : Component {};

// A look-up by type learns once per class whether it converts; the answers must stay those of
// a fresh conversion: bases, a final class, an interface beside Component, and misses.
TEST(LookUpByType, FindsBasesInterfacesAndExactClassesEveryTime) {
  Runtime rt;
  auto& plain = rt.create_object("plain");
  plain.add<Seat>();
  auto& car = rt.create_object("car");
  Seat& seat = car.add<Seat>();
  Wheel& wheel = car.add<Wheel>();
  FrontWheel& front = car.add<FrontWheel>();
  // The first round makes the look-up learn its answers and the second reads what was learned;
  // both have to agree, misses included.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(plain.get<Part>(), nullptr);
    EXPECT_EQ(plain.get<Steerable>(), nullptr);
    // With several matches the component added first wins: the wheel over the front wheel here,
    // and the seat for Component below.
    EXPECT_EQ(car.get<Part>(), &wheel);
    EXPECT_EQ(car.get<Wheel>(), &wheel);
    EXPECT_EQ(car.get<FrontWheel>(), &front);
    EXPECT_EQ(car.get<Steerable>(), static_cast<Steerable*>(&front));
    EXPECT_EQ(car.get<Seat>(), &seat);
    EXPECT_EQ(car.get<Component>(), &seat);
    EXPECT_EQ(car.get_all<Part>(), (std::vector<Part*>{&wheel, &front}));
    EXPECT_EQ(car.get_in_children<Steerable>(), static_cast<Steerable*>(&front));
  }
  // What is learned belongs to the class, not to the instance: with the wheel gone, the same
  // queries must move on to the front wheel, without a step in between.
  rt.destroy(wheel);
  EXPECT_EQ(car.get<Part>(), &front);
  EXPECT_EQ(car.get_all<Wheel>(), (std::vector<Wheel*>{&front}));
  // Another runtime's classes learn on their own.
  Runtime other;
  auto& seat_only = other.create_object("o");
  seat_only.add<Seat>();
  EXPECT_EQ(seat_only.get<Part>(), nullptr);
  EXPECT_NE(seat_only.get<Seat>(), nullptr);
}

// Each runtime owns its handle table: two games on two threads never touch one table.
TEST(Refs, TwoRuntimesOnTwoThreadsShareNoTable) {
  auto play = [](bool* ok) {
    Runtime rt;
    bool good = true;
    for (int i = 0; i < 3000; ++i) {
      Ref<SceneObject> gone = rt.create_object("gone");
      Ref<SceneObject> kept = rt.create_object("kept");
      rt.destroy(*gone);
      good &= !gone && kept;
      // Stepping on every tenth round lets destroyed objects pile up and then be released
      // together, so handles are freed and taken again while the other thread does the same.
      if (i % 10 == 0) rt.step(kDt);
    }
    *ok = good;
  };
  bool first = false, second = false;
  std::thread a(play, &first);
  std::thread b(play, &second);
  // Each thread writes only its own flag, and both are joined before the flags are read, so the
  // reads cannot race with the writes.
  a.join();
  b.join();
  EXPECT_TRUE(first);
  EXPECT_TRUE(second);
}

TEST(Singletons, EachRuntimeHasItsOwnSlot) {
  Runtime one, two;
  Trace t;
  Recorder& in_one = one.create_object("O").add<Recorder>(t);
  one.singletons().slot<Recorder>() = in_one;
  EXPECT_EQ(one.singletons().slot<Recorder>().get(), &in_one);
  EXPECT_EQ(two.singletons().slot<Recorder>().get(), nullptr);
  one.destroy(in_one.object());  // an instance destroyed with its object reads as absent at once
  EXPECT_EQ(one.singletons().slot<Recorder>().get(), nullptr);
}

TEST(LookUps, SeeActiveObjectsOnly) {
  Runtime rt;
  auto& a = rt.create_object("A");
  a.set_tag("meneger");
  auto& b = rt.create_object("B");
  b.set_tag("meneger");
  auto& child = rt.create_object("Child", &b);
  child.set_tag("plate");
  // Both A and B carry the tag; A, made first, answers while it is active, and B takes over once A
  // is switched off.
  EXPECT_EQ(rt.find_with_tag("meneger"), &a);
  a.set_active(false);
  EXPECT_EQ(rt.find_with_tag("meneger"), &b);
  EXPECT_EQ(rt.find_all_with_tag("plate").size(), 1u);
  b.set_active(false);  // the child is inactive in the hierarchy now
  EXPECT_EQ(rt.find_with_tag("meneger"), nullptr);
  EXPECT_TRUE(rt.find_all_with_tag("plate").empty());
  EXPECT_EQ(rt.find_path("B/Child"), &child);  // paths see inactive objects too
}

TEST(Events, RunInOrderAddedAndTwiceWhenAddedTwice) {
  Event<int> ev;
  std::vector<std::string> calls;
  auto first = [&](int v) { calls.push_back("first " + std::to_string(v)); };
  ev.add(first, "A.first");
  ev.add([&](int v) { calls.push_back("second " + std::to_string(v)); });
  ev.add(first, "A.first");
  ev.invoke(7);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 7", "second 7", "first 7"}));
  // Only named listeners are listed: three were added, the one without a name is left out, and the
  // one added twice appears twice.
  EXPECT_EQ(ev.names(), (std::vector<std::string>{"A.first", "A.first"}));
}

TEST(Events, OwnedListenerStopsWithItsOwner) {
  Runtime rt;
  Trace t;
  auto& o = rt.create_object("O");
  auto& owner = o.add<Recorder>(t);
  Event<> ev;
  int calls = 0;
  ev.add(owner, [&] { ++calls; });
  ev.invoke();
  // The listener is cut off by the destroy itself; the second invoke comes without a step and must
  // leave the count at 1.
  rt.destroy(o);
  ev.invoke();
  EXPECT_EQ(calls, 1);
}

TEST(Random, SameSeedSameNumbersAndRangeIsHalfOpen) {
  RuntimeConfig ca, cb;
  ca.seed = cb.seed = 42;
  Runtime a(std::move(ca));
  Runtime b(std::move(cb));
  bool saw_min = false;
  for (int i = 0; i < 200; ++i) {
    // The range gives 3, 4 or 5. Both runtimes must draw equally often, since one extra draw on
    // either side would shift its sequence against the other.
    const int x = a.random_range(3, 6);
    EXPECT_EQ(x, b.random_range(3, 6));
    EXPECT_GE(x, 3);
    EXPECT_LT(x, 6);
    saw_min |= x == 3;
  }
  EXPECT_TRUE(saw_min);
  // An empty or reversed range gives its lower argument: (5, 5) and (5, 2) both return 5.
  EXPECT_EQ(a.random_range(5, 5), 5);
  EXPECT_EQ(a.random_range(5, 2), 5);
}

}  // namespace
}  // namespace platform::testing

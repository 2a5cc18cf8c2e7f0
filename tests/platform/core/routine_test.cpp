/*
 * Starts coroutines on a component, steps a runtime by hand in frames of fixed length, and checks
 * when each one resumes and what ends it. The routines leave their marks in the component's tick
 * count, its list of end times and a trace shared with the test, and the tests compare these after
 * a known number of frames.
 */
#include <gtest/gtest.h>

#include "platform/core/runtime.h"
#include "tests/platform/core/recorder.h"

namespace platform::testing {
namespace {

class Timer : public Component {
 public:
  explicit Timer(Trace& t) : trace(&t) {}
  Trace* trace;
  int ticks = 0;
  std::vector<std::int64_t> ends;

  Routine Waits(int count, double seconds) {
    trace->push_back("first step");
    for (int i = 0; i < count; ++i) {
      co_await wait_seconds(seconds);
      ++ticks;
      // Game time in whole microseconds, so a test can compare an end for equality, without a
      // tolerance.
      ends.push_back(rt().time_us());
    }
    trace->push_back("done");
  }
  Routine Frames() {
    for (;;) {
      co_await next_frame();
      ++ticks;
    }
  }
  // The label is taken by value: the coroutine keeps its own copy, which is still there when it
  // resumes, long after the caller's temporary string is gone.
  Routine EndOfFrame(std::string label) {
    co_await end_of_frame();
    trace->push_back(label);
  }
  Routine Until(int target) {
    // Reads the live tick count through `this`, so another routine on the same component can make
    // it true.
    co_await wait_until([this, target] { return ticks >= target; });
    trace->push_back("until " + std::to_string(target));
  }
  Routine DestroysItself() {
    co_await next_frame();
    rt().destroy_immediate(object());
    trace->push_back("after destroy");  // the step that destroys still finishes
    co_await next_frame();
    trace->push_back("never");
  }
};

TEST(Routines, FirstStepRunsInsideStart) {
  Runtime rt;
  Trace t;
  auto& timer = rt.create_object("T").add<Timer>(t);
  timer.start_routine(timer.Waits(1, 1.0));
  EXPECT_EQ(t, (Trace{"first step"}));
}

TEST(Routines, TenWaitsOfATenthEndAtExactlyOneSecond) {
  Runtime rt;
  Trace t;
  auto& timer = rt.create_object("T").add<Timer>(t);
  timer.start_routine(timer.Waits(10, 0.1));
  // 99 frames make 0.99 s, enough for nine waits; the hundredth brings the tenth. Were each wait
  // to end even one frame late, the tenth would miss it.
  rt.run_frames(99, 0.01);
  EXPECT_EQ(timer.ticks, 9);
  rt.step(0.01);
  EXPECT_EQ(timer.ticks, 10);
  EXPECT_EQ(timer.ends.back(), 1000000);
  EXPECT_EQ(t.back(), "done");
}

TEST(Routines, TimeScaleZeroStallsTimedWaitsButNotFrames) {
  Runtime rt;
  Trace t;
  auto& o = rt.create_object("T");
  auto& timed = o.add<Timer>(t);
  auto& framed = o.add<Timer>(t);
  timed.start_routine(timed.Waits(1, 0.1));
  framed.start_routine(framed.Frames());
  rt.set_time_scale(0);
  rt.run_frames(50, 0.02);
  EXPECT_EQ(timed.ticks, 0);
  EXPECT_EQ(framed.ticks, 50);
  EXPECT_EQ(rt.time_us(), 0);
  rt.set_time_scale(1);
  // The wait has made no progress at scale zero, so it still needs its full 0.1 s: five frames of
  // 0.02.
  rt.run_frames(5, 0.02);
  EXPECT_EQ(timed.ticks, 1);
}

TEST(Routines, EndWithTheirComponentAndOnDeactivation) {
  Runtime rt;
  Trace t;
  auto& o = rt.create_object("T");
  auto& a = o.add<Timer>(t);
  auto h = a.start_routine(a.Frames());
  rt.step(0.02);
  EXPECT_EQ(a.ticks, 1);
  o.set_active(false);
  // Checked before any further step: deactivation ends the routine at once, not at the next frame.
  EXPECT_FALSE(rt.routine_running(h));
  o.set_active(true);  // reactivation does not bring it back
  rt.run_frames(3, 0.02);
  EXPECT_EQ(a.ticks, 1);
  // One started after that ends at the next deactivation all the same.
  auto again = a.start_routine(a.Frames());
  rt.step(0.02);
  EXPECT_EQ(a.ticks, 2);
  o.set_active(false);
  EXPECT_FALSE(rt.routine_running(again));
  o.set_active(true);

  auto& b = o.add<Timer>(t);
  auto hb = b.start_routine(b.Frames());
  rt.destroy(b);
  EXPECT_FALSE(rt.routine_running(hb));
  rt.run_frames(2, 0.02);
  EXPECT_EQ(rt.routine_count(), 0u);
}

TEST(Routines, DisablingTheComponentAloneKeepsThemRunning) {
  Runtime rt;
  Trace t;
  auto& a = rt.create_object("T").add<Timer>(t);
  a.start_routine(a.Frames());
  // The object itself stays active, and that is what keeps the routine going.
  a.set_enabled(false);
  rt.run_frames(2, 0.02);
  EXPECT_EQ(a.ticks, 2);
}

TEST(Routines, DestroyingItsOwnObjectFinishesTheStepOnly) {
  Runtime rt;
  Trace t;
  auto& a = rt.create_object("T").add<Timer>(t);
  a.start_routine(a.DestroysItself());
  // The first frame resumes the routine and destroys the object; the other two would show "never"
  // if its second wait still resumed.
  rt.run_frames(3, 0.02);
  EXPECT_EQ(t, (Trace{"after destroy"}));
  EXPECT_EQ(rt.find_path("T"), nullptr);
}

TEST(Routines, EndOfFrameWaitsResumeInStartOrderAfterLateUpdate) {
  Runtime rt;
  Trace t;
  auto& o = rt.create_object("T");
  auto& rec = o.add<Recorder>(t, "rec");
  rec.record_frames = true;
  auto& a = o.add<Timer>(t);
  // Uses up the recorder's one-time start lines, so that after the clear the trace holds a plain
  // frame.
  rt.step(0.02);
  t.clear();
  a.start_routine(a.EndOfFrame("eof first"));
  a.start_routine(a.EndOfFrame("eof second"));
  rt.step(0.02);
  EXPECT_EQ(t, (Trace{"rec.update", "rec.late", "eof first", "eof second"}));
}

TEST(Routines, WaitUntilIsCheckedOncePerFrame) {
  Runtime rt;
  Trace t;
  auto& o = rt.create_object("T");
  auto& a = o.add<Timer>(t);
  a.start_routine(a.Frames());
  a.start_routine(a.Until(3));
  rt.run_frames(2, 0.02);
  EXPECT_TRUE(t.empty());
  // Frames raises the count to 3 and the condition is checked after it in the same frame; checked
  // before, it would see 2 and the trace would stay empty.
  rt.step(0.02);
  EXPECT_EQ(t, (Trace{"until 3"}));
}

TEST(Routines, RefusedOnAnInactiveObject) {
  Runtime rt;
  Trace t;
  auto& o = rt.create_object("T");
  auto& a = o.add<Timer>(t);
  o.set_active(false);
  EXPECT_FALSE(a.start_routine(a.Frames()));
  EXPECT_TRUE(t.empty());
  EXPECT_EQ(rt.routine_count(), 0u);
}

}  // namespace
}  // namespace platform::testing

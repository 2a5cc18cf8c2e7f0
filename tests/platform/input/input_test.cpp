/*
 * Feeds touches, mouse, keys and axes into Input by hand, steps a Runtime, and compares what a
 * component saw with one expected text line per frame. The fixture's reader formats the Input
 * state in its update and appends it to a trace the fixture owns. Events fed between two steps
 * appear together in the next line, so each expected list reads as a frame-by-frame history. The
 * last test calls Input without stepping and checks which finger events it accepts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/core/runtime.h"
#include "platform/input/input.h"

namespace platform {
namespace {

using Trace = std::vector<std::string>;

const char* name_of(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Stationary: return "stationary";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Canceled: return "canceled";
  }
  return "?";
}

// Writes what the frame's components see, one line per frame.
class InputReader : public Component {
 public:
  // Points at the fixture's trace and has to be set before the first step, since on_update writes
  // through it unchecked.
  Trace* trace = nullptr;

 protected:
  void on_update() override {
    const Input& in = rt().service<Input>();
    std::string line;
    for (const Touch& t : in.touches())
      line += fmt::format("{}:{}@{},{}+{},{}x{} ", t.finger_id, name_of(t.phase), t.position.x, t.position.y,
                          t.delta.x, t.delta.y, t.tap_count);
    // D, H and U mean pressed this frame, held, and released this frame, with a dash for false: a
    // press reads DH-, the frames after it -H-, the release --U.
    line += fmt::format("mouse {}{}{} {},{}", in.mouse_button_down() ? "D" : "-", in.mouse_button() ? "H" : "-",
                        in.mouse_button_up() ? "U" : "-", in.mouse_position().x, in.mouse_position().y);
    if (in.key_down(KeyCode::Space)) line += " space";
    if (in.key_down(KeyCode::Z)) line += " z";
    line += fmt::format(" v={}", in.axis("Vertical"));
    trace->push_back(line);
  }
};

class InputFrames : public ::testing::Test {
 protected:
  Runtime rt;
  Trace trace;
  Input& in = rt.service<Input>();
  void SetUp() override {
    rt.create_object("Reader").add<InputReader>().trace = &trace;
    rt.step(0.02);  // starts the reader
    // Drops what the start-up step recorded, so the first expected line is the first frame after
    // the test's own input.
    trace.clear();
  }
};

TEST_F(InputFrames, TouchPhasesAcrossFramesAndTheMouseFollowsTheFirstTouch) {
  in.begin_touch(3, {100, 50}, 2);
  rt.step(0.02);
  in.begin_touch(7, {600, 50});  // a second finger leaves the mouse to the first
  // The two moves reach the reader as one delta against the last frame: 100,50 to 115,40 gives
  // +15,-10.
  in.move_touch(3, {110, 50});
  in.move_touch(3, {115, 40});  // moves add up within a frame
  rt.step(0.02);
  in.end_touch(3);
  rt.step(0.02);
  // Finger 3 is gone from this frame on. The mouse stays at 115,40 and does not jump to finger 7,
  // which is still down.
  rt.step(0.02);
  in.cancel_touch(7);
  rt.step(0.02);
  rt.step(0.02);
  EXPECT_EQ(trace, (Trace{
                       "3:began@100,50+0,0x2 mouse DH- 100,50 v=0",
                       "3:moved@115,40+15,-10x2 7:began@600,50+0,0x1 mouse -H- 115,40 v=0",
                       "3:ended@115,40+0,0x2 7:stationary@600,50+0,0x1 mouse --U 115,40 v=0",
                       "7:stationary@600,50+0,0x1 mouse --- 115,40 v=0",
                       "7:canceled@600,50+0,0x1 mouse --- 115,40 v=0",
                       "mouse --- 115,40 v=0",
                   }));
}

TEST_F(InputFrames, KeysLastOneFrameAndAxesHoldUntilChanged) {
  in.press_key(KeyCode::Space);
  in.press_key(KeyCode::Space);
  in.set_axis("Vertical", 1);
  rt.step(0.02);
  in.press_key(KeyCode::Z);
  rt.step(0.02);
  in.set_axis("Vertical", -0.5f);
  rt.step(0.02);
  EXPECT_EQ(trace, (Trace{"mouse --- 0,0 space v=1", "mouse --- 0,0 z v=1", "mouse --- 0,0 v=-0.5"}));
}

TEST_F(InputFrames, MouseFedDirectly) {
  in.press_mouse({5, 6});
  rt.step(0.02);
  in.move_mouse({7, 8});
  rt.step(0.02);
  in.release_mouse();
  in.release_mouse();  // released once only
  rt.step(0.02);
  EXPECT_EQ(trace, (Trace{"mouse DH- 5,6 v=0", "mouse -H- 7,8 v=0", "mouse --U 7,8 v=0"}));
}

TEST(Input, RefusesFingersThatAreNotInThatState) {
  Runtime rt;
  Input& in = rt.service<Input>();
  EXPECT_FALSE(in.move_touch(1, {1, 1}));
  EXPECT_FALSE(in.end_touch(1));
  EXPECT_TRUE(in.begin_touch(1, {0, 0}));
  EXPECT_FALSE(in.begin_touch(1, {0, 0}));
  EXPECT_TRUE(in.end_touch(1));
  EXPECT_FALSE(in.end_touch(1));
  // The ended touch and the new one share id 1 but must leave a single entry, back in Began.
  EXPECT_TRUE(in.begin_touch(1, {9, 9}));  // lifted and down again before the frame
  ASSERT_EQ(in.touch_count(), 1u);
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
  EXPECT_EQ(in.axis("Horizontal"), 0);
}

}  // namespace
}  // namespace platform

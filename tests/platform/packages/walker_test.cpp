/*
 * Tests the third-person walker together with the look zone and the move stick that feed it from
 * pointer input. World builds a ground slab and a root with the walker, whose body is a child
 * holding the character controller. Stick drags set the walker's move_input and zone drags go into
 * its pending look; both values are there at once, but the body moves or turns only in a step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/ui/widget.h"
#include "platform/walker/third_person.h"

namespace platform {
namespace {

// Shows where the extension points run, and applies a stored multiplier as the game would.
class LookZone : public TouchLookZone {
 public:
  std::vector<std::string>* trace = nullptr;
  float stored = 0;

 protected:
  void after_start_setup() override {
    // Records whether the base had finished its set-up when this hook ran; the test expects that
    // it had.
    trace->push_back(handle_ready() ? "start after set-up" : "start before set-up");
    // Zero stands for nothing stored and leaves the multiplier as it was set.
    if (stored != 0) sensitivity_multiplier = stored;
  }
  void after_enable() override { trace->push_back("enable"); }
};

struct World {
  Runtime rt;
  SceneObject* root = nullptr;
  SceneObject* body = nullptr;
  ThirdPersonWalker* walker = nullptr;

  World() {
    rt.create_object("ground").add<BoxCollider>(Vec3{50, 1, 50});  // top at 0.5
    root = &rt.create_object("TPP_Controler");
    body = &rt.create_object("TPP_Player", root);
    // Half the 2 m capsule above the slab's top at 0.5 makes 1.5, so the body starts slightly
    // clear of the ground and settles in the first frames.
    body->transform().set_position({0, 1.6f, 0});
    body->add<CharacterController>();
    walker = &root->add<ThirdPersonWalker>();
    walker->body = body;
  }
};

TEST(ThirdPersonWalker, WalksAlongItsHeadingOnTheGround) {
  World w;
  w.rt.run_frames(20, 0.02);
  EXPECT_TRUE(w.body->get<CharacterController>()->is_grounded());
  // A yaw of 90 turns forward from +z to +x, so one second of forward input shows up in x while z
  // stays at 0.
  w.body->transform().set_euler_angles({0, 90, 0});  // facing east
  w.walker->move_input = {0, 1};
  w.rt.run_frames(50, 0.02);
  EXPECT_NEAR(w.body->transform().position().x, 2.0f, 1e-2f);
  EXPECT_NEAR(w.body->transform().position().z, 0.0f, 1e-3f);
  // Switched off as a whole through its root: it stands still.
  w.root->set_active(false);
  w.rt.run_frames(50, 0.02);
  EXPECT_NEAR(w.body->transform().position().x, 2.0f, 1e-2f);
}

TEST(TouchLookZone, ScalesDragsByItsMultiplierIntoTheWalkersLook) {
  World w;
  std::vector<std::string> trace;
  auto& zone_obj = w.rt.create_object("look");
  // Kept off during set-up so that trace is set before switching on lets after_enable write
  // through it.
  zone_obj.set_active(false);
  auto& area = zone_obj.add<PointerArea>();
  auto& zone = zone_obj.add<LookZone>();
  zone.trace = &trace;
  zone.stored = 2.5f;
  zone.sensitivity_multiplier = 1;
  zone_obj.set_active(true);
  w.rt.step(0.02);
  EXPECT_EQ(trace, (std::vector<std::string>{"enable", "start after set-up"}));
  EXPECT_EQ(zone.sensitivity_multiplier, 2.5f);

  zone.drag({4, -2});
  // The stored 2.5 has replaced the 1 set above: 4 * 2.5 = 10 and -2 * 2.5 = -5.
  EXPECT_FLOAT_EQ(w.walker->pending_look().x, 10.0f);
  EXPECT_FLOAT_EQ(w.walker->pending_look().y, -5.0f);
  const float yaw = w.body->transform().euler_angles().y;
  w.rt.step(0.02);
  EXPECT_NEAR(w.body->transform().euler_angles().y, yaw + 10.0f * w.walker->turn_degrees_per_unit, 1e-3f);
  // The look is used up by the step; if it stayed, one drag would keep turning the body.
  EXPECT_EQ(w.walker->pending_look().x, 0.0f);

  // A drag on the zone's own pointer area arrives the same way.
  area.pointer_down({100, 100});
  area.drag({2, 0});
  EXPECT_FLOAT_EQ(w.walker->pending_look().x, 5.0f);

  zone_obj.set_active(false);
  zone_obj.set_active(true);
  EXPECT_EQ(trace.back(), "enable");
}

TEST(TouchMoveStick, WalksTowardsTheDragAtMostAtFullSpeedUntilLifted) {
  World w;
  SceneObject& stick_obj = w.rt.create_object("stick");
  auto& area = stick_obj.add<PointerArea>();
  auto& stick = stick_obj.add<TouchMoveStick>();
  stick.radius = 100;
  ASSERT_TRUE(area.pointer_down({50, 50}));
  area.drag({0, 50});
  EXPECT_EQ(w.walker->move_input, (Vec2{0, 0.5f}));  // found the scene's walker
  area.drag({0, 250});
  EXPECT_EQ(w.walker->move_input, (Vec2{0, 1}));     // no faster than full speed
  // Drags are offsets that add up from the press: (0,50), then (0,300), now (-300,0). Divided by
  // the radius of 100 and cut to length 1, this gives (-1,0), not a diagonal.
  area.drag({-300, -300});
  EXPECT_NEAR(w.walker->move_input.length(), 1.0f, 1e-6f);
  EXPECT_NEAR(w.walker->move_input.x, -1.0f, 1e-6f);
  area.pointer_up({0, 0});
  EXPECT_EQ(w.walker->move_input, Vec2{});
  // Switched off mid-drag, it lets go too.
  area.pointer_down({50, 50});
  area.drag({30, 0});
  stick_obj.set_active(false);
  EXPECT_EQ(w.walker->move_input, Vec2{});
}

}  // namespace
}  // namespace platform

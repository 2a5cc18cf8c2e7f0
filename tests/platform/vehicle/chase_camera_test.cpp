/*
 * Checks the chase camera from three sides: the AutoFocus routine that eases tps_distance and
 * tps_height to the size of the car, the measure behind it, and where the camera sits in each
 * mode. The routine is started on a separate Caller, so three objects bear on its life: the
 * caller, the camera and the target car. Time moves through the runtime's step and run calls, so
 * the order of starting, changing and running decides what an expectation sees. The expected sizes
 * come from fit_distance and fit_height, which one test recomputes from the box corners.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/math/mathf.h"
#include "platform/render/camera.h"
#include "platform/vehicle/chase_camera.h"
#include "tests/platform/vehicle/vehicle_world.h"

namespace platform {
namespace {

using namespace testing_vehicle;

// The driving-scene manager's part: it runs the camera's auto-focus as its own routine.
class Caller : public Component {};

class AutoFocus : public ::testing::Test {
 protected:
  // Members initialise in declaration order: rt has to come first, and car before camera, because
  // make_camera() binds the target to &car.
  Runtime rt;
  CarController& car = make_car(rt);  // a 4.2 m body whose top is 1.3 m above the origin
  ChaseCamera& camera = make_camera();
  Caller& caller = rt.create_object("meneger").add<Caller>();

  ChaseCamera& make_camera() {
    ChaseCamera& c = rt.create_object("Camera").add<ChaseCamera>();
    // Both start values lie well above the fit of this car (6.04 and 1.8), so progress towards it
    // is easy to see.
    c.tps_distance = 10;
    c.tps_height = 5;
    c.set_target(&car);
    return c;
  }
};

TEST_F(AutoFocus, FitsDistanceAndHeightToTheCarOverThreeSeconds) {
  const float d = ChaseCamera::fit_distance(car);
  const float h = ChaseCamera::fit_height(car);
  // In numbers: 4.2 * 1.2 + 1 = 6.04 for the distance and 1.3 + 0.5 = 1.8 for the height.
  EXPECT_NEAR(d, 4.2f * 1.2f + 1.0f, 1e-4f);
  EXPECT_NEAR(h, 1.3f + 0.5f, 1e-4f);

  caller.start_routine(camera.AutoFocus());
  EXPECT_FLOAT_EQ(camera.tps_distance, 10);  // the first step starts from where the camera is
  rt.run_seconds(1.5, kDt);
  // Progress is linear in time, so half of the 3 s gives the midpoints: 8.02 for the distance and
  // 3.4 for the height.
  EXPECT_NEAR(camera.tps_distance, lerp(10.0f, d, 0.5f), 1e-3f);
  EXPECT_NEAR(camera.tps_height, lerp(5.0f, h, 0.5f), 1e-3f);
  // This makes 2.98 s in all, so the distance must still be above its end value; the single step
  // that follows has to finish the focus.
  rt.run_seconds(1.48, kDt);
  EXPECT_GT(camera.tps_distance, d);
  rt.step(kDt);  // 3 s
  EXPECT_NEAR(camera.tps_distance, d, 1e-4f);
  EXPECT_NEAR(camera.tps_height, h, 1e-4f);
  // The routine must be gone, not just idle at its end value, or it would overwrite the 7 set
  // below.
  EXPECT_EQ(rt.routine_count(), 0u);
  // Done: the player's own setting holds afterwards.
  camera.tps_distance = 7;
  rt.run_frames(10, kDt);
  EXPECT_FLOAT_EQ(camera.tps_distance, 7);
}

TEST_F(AutoFocus, FollowsGameTimeAndStallsWhilePaused) {
  caller.start_routine(camera.AutoFocus());
  rt.run_seconds(1, kDt);
  const float at1 = camera.tps_distance;
  // With the time scale at 0 the 100 frames add no game time, so the focus keeps its place and
  // needs just the remaining 2 s afterwards.
  rt.set_time_scale(0);
  rt.run_frames(100, kDt);
  EXPECT_FLOAT_EQ(camera.tps_distance, at1);
  rt.set_time_scale(1);
  rt.run_seconds(2, kDt);
  EXPECT_NEAR(camera.tps_distance, ChaseCamera::fit_distance(car), 1e-4f);
}

TEST_F(AutoFocus, EndsQuietlyWhenTheCameraOrTheCarGoesMidWay) {
  caller.start_routine(camera.AutoFocus());
  rt.run_seconds(1, kDt);
  // The caller lives on, so the routine does not end through its owner here; losing the camera is
  // what has to end it.
  rt.destroy(camera.object());
  rt.run_seconds(3, kDt);  // the caller's routine must not touch the dead camera
  EXPECT_EQ(rt.routine_count(), 0u);

  ChaseCamera& second = make_camera();
  caller.start_routine(second.AutoFocus());
  rt.run_seconds(1, kDt);
  // About a third of the way: 10 - 3.96 / 3 = 8.68. Once the car is gone the camera must stay
  // there, neither finishing nor jumping back.
  const float at1 = second.tps_distance;
  rt.destroy(car.object());
  rt.run_seconds(3, kDt);
  EXPECT_EQ(rt.routine_count(), 0u);
  EXPECT_FLOAT_EQ(second.tps_distance, at1);
}

TEST_F(AutoFocus, DoesNothingWithTheFlagOffOrWithoutATarget) {
  camera.tps_auto_focus = false;
  caller.start_routine(camera.AutoFocus());
  // 4 s is longer than a whole focus, so one that had started would have moved the distance away
  // from 10.
  rt.run_seconds(4, kDt);
  EXPECT_FLOAT_EQ(camera.tps_distance, 10);
  // The flag goes back on so that the missing target is the one reason left for the second routine
  // to do nothing.
  camera.tps_auto_focus = true;
  camera.set_target(nullptr);
  caller.start_routine(camera.AutoFocus());
  rt.run_seconds(4, kDt);
  EXPECT_FLOAT_EQ(camera.tps_distance, 10);
}

TEST_F(AutoFocus, EndsWithItsCallersObject) {
  caller.start_routine(camera.AutoFocus());
  rt.run_seconds(1, kDt);
  const float at1 = camera.tps_distance;
  // Deactivating the object is enough, it need not be destroyed. The 3 s after this would
  // otherwise have completed the focus.
  caller.object().set_active(false);
  rt.run_seconds(3, kDt);
  EXPECT_FLOAT_EQ(camera.tps_distance, at1);
}

// The auto-focus keeps its measure of the car while nothing it is made from changes; each
// change below, made in the focus's last tenth of a second, must reach its last step, which
// then holds exactly the fit of the car as it is.
TEST(AutoFocusMeasure, FollowsEveryChangeOfTheCarsBoxes) {
  struct Case {
    const char* name;
    // Gets every object that a row may alter; each row leaves the parameters it does not use
    // unnamed.
    void (*change)(Runtime& rt, CarController& car, SceneObject& spoiler, ChaseCamera& camera);
  };
  const Case cases[] = {
      {"a box grows", [](Runtime&, CarController& car, SceneObject&, ChaseCamera&) {
         car.object().get<BoxCollider>()->size.z = 6;
       }},
      {"a box's centre moves", [](Runtime&, CarController& car, SceneObject&, ChaseCamera&) {
         car.object().get<BoxCollider>()->center.y = 2;
       }},
      {"a box turns trigger", [](Runtime&, CarController& car, SceneObject&, ChaseCamera&) {
         car.object().get<BoxCollider>()->is_trigger = true;
       }},
      {"a child box moves", [](Runtime&, CarController&, SceneObject& spoiler, ChaseCamera&) {
         spoiler.transform().set_local_position({0, 1.5f, -4});
       }},
      {"a child box is deactivated", [](Runtime&, CarController&, SceneObject& spoiler, ChaseCamera&) {
         spoiler.set_active(false);
       }},
      {"a box is added", [](Runtime& rt, CarController& car, SceneObject&, ChaseCamera&) {
         SceneObject& bar = rt.create_object("Bar", &car.object());
         bar.transform().set_local_position({0, 2.5f, 3});
         bar.add<BoxCollider>(Vec3{1, 0.2f, 0.5f});
       }},
      {"a box is replaced by a longer one", [](Runtime& rt, CarController&, SceneObject& spoiler, ChaseCamera&) {
         // The spoiler ends up with one box again, so a measure that watched only the number of
         // boxes would miss this change.
         rt.destroy(*spoiler.get<BoxCollider>());
         spoiler.add<BoxCollider>(Vec3{1.5f, 0.1f, 3});
       }},
      {"the target is another car", [](Runtime& rt, CarController&, SceneObject&, ChaseCamera& camera) {
         // The first car stays as it was; only the target changes, which is why the checks below
         // read the car through camera.target_vehicle.
         SceneObject& o = rt.create_object("Van");
         o.transform().set_position({20, kRideHeight, 0});
         CarController& van = build_car(o);
         o.get<BoxCollider>()->size = {2, 2.2f, 5.5f};
         camera.set_target(&van);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime rt;
    CarController& car = make_car(rt);
    SceneObject& spoiler = rt.create_object("Spoiler", &car.object());
    spoiler.transform().set_local_position({0, 1.4f, -2});
    spoiler.add<BoxCollider>(Vec3{1.5f, 0.1f, 0.4f});
    ChaseCamera& camera = rt.create_object("Camera").add<ChaseCamera>();
    camera.tps_distance = 10;
    camera.tps_height = 5;
    camera.set_target(&car);
    Caller& caller = rt.create_object("meneger").add<Caller>();
    caller.start_routine(camera.AutoFocus());
    // At 2.9 s the focus has measured the car and has 0.1 s left. The 0.2 s after the change carry
    // it past its end at 3 s.
    rt.run_seconds(2.9, kDt);
    const float d_before = ChaseCamera::fit_distance(*camera.target_vehicle);
    const float h_before = ChaseCamera::fit_height(*camera.target_vehicle);
    c.change(rt, car, spoiler, camera);
    rt.run_seconds(0.2, kDt);
    ASSERT_EQ(rt.routine_count(), 0u);
    const CarController& target = *camera.target_vehicle;
    // Guards the table itself: a row that left the fit unchanged would pass the exact checks below
    // even with a stale measure.
    EXPECT_TRUE(ChaseCamera::fit_distance(target) != d_before || ChaseCamera::fit_height(target) != h_before);
    // The expected value goes through lerp at 1 instead of taking the fit directly, because
    // rounding inside a lerp can leave its end slightly off the target, and this comparison is
    // exact.
    EXPECT_EQ(camera.tps_distance, lerp(10.0f, ChaseCamera::fit_distance(target), 1.0f));
    EXPECT_EQ(camera.tps_height, lerp(5.0f, ChaseCamera::fit_height(target), 1.0f));
  }
}

// The fit is the car's boxes' corners taken into the car's space by the transforms' own point
// conversions, to the bit: on a turned and scaled car far from the origin (where each rounding
// shows) with a turned, scaled child box, and on one flattened to no height, whose heights read
// as 0.
TEST(AutoFocusMeasure, IsTheCornersAsTheTransformsConvertThem) {
  struct Case {
    const char* name;
    Vec3 car_at, car_euler, car_scale, child_euler, child_scale;
  };
  const Case cases[] = {
      {"turned and scaled", {1234.5f, 3.7f, -987.3f}, {3, 37, -2}, {1.1f, 0.9f, 1.3f}, {10, -25, 5}, {0.7f, 1.9f, 1.2f}},
      {"flattened", {-321.1f, 0.45f, 77.7f}, {0, 90, 0}, {1, 0, 1}, {0, 0, 30}, {1, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime rt;
    CarController& car = make_car(rt);
    car.transform().set_position(c.car_at);
    car.transform().set_euler_angles(c.car_euler);
    car.transform().set_local_scale(c.car_scale);
    SceneObject& spoiler = rt.create_object("Spoiler", &car.object());
    spoiler.transform().set_local_position({0.3f, 1.4f, -2});
    spoiler.transform().set_local_euler_angles(c.child_euler);
    spoiler.transform().set_local_scale(c.child_scale);
    BoxCollider& wing = spoiler.add<BoxCollider>(Vec3{1.5f, 0.1f, 0.4f});
    // With the box off its object's origin, the child's rotation and scale also shift the corners
    // instead of only turning them about the centre.
    wing.center = {0.1f, 0.2f, -0.3f};

    const Transform& root = car.transform();
    // The start values lie far outside the corners of these cars, so the first corner replaces all
    // three.
    float min_z = 1e30f, max_z = -1e30f, max_y = -1e30f;
    for (const BoxCollider* box : car.object().get_all_in_children<BoxCollider>()) {
      // The three bits of i pick the side on x, y and z: i = 5 (binary 101) gives +x, -y, +z.
      for (int i = 0; i < 8; ++i) {
        const Vec3 corner{box->center.x + ((i & 1) ? 0.5f : -0.5f) * box->size.x,
                          box->center.y + ((i & 2) ? 0.5f : -0.5f) * box->size.y,
                          box->center.z + ((i & 4) ? 0.5f : -0.5f) * box->size.z};
        // From box space to world space to car space in two calls. Folding both into one matrix
        // could round differently and break the exact comparison below.
        const Vec3 p = root.inverse_transform_point(box->transform().transform_point(corner));
        min_z = std::min(min_z, p.z);
        max_z = std::max(max_z, p.z);
        max_y = std::max(max_y, p.y);
      }
    }
    EXPECT_EQ(ChaseCamera::fit_distance(car), (max_z - min_z) * 1.2f + 1.0f);
    // The top counts as at least 0, so the height is at least 0.5; the flattened car gives exactly
    // that.
    EXPECT_EQ(ChaseCamera::fit_height(car), std::max(max_y, 0.0f) + 0.5f);
  }
}

TEST(ChaseCameraView, SitsBehindAndAboveInThirdPersonAndOnTheHoodInHoodView) {
  Runtime rt;
  make_ground(rt, 2);
  CarController& car = make_car(rt, "Car", {10, kRideHeight, 20});
  car.transform().set_euler_angles({0, 90, 0});  // facing +X
  ChaseCamera& cam = rt.create_object("Camera").add<ChaseCamera>();
  Camera& lens = cam.object().add<Camera>();
  cam.set_target(car.object());
  cam.tps_distance = 6;
  cam.tps_height = 2;
  rt.step(kDt);
  // Facing +X puts behind at -X, so distance 6 and height 2 place the camera at x = 4 for a car at
  // x = 10.
  EXPECT_TRUE(near(cam.transform().position(), car.transform().position() + Vec3{-6, 2, 0}, 1e-3f));
  EXPECT_GT(cam.transform().forward().x, 0.9f);
  EXPECT_FLOAT_EQ(lens.field_of_view, cam.tps_field_of_view);

  cam.set_mode(CameraMode::Hood);
  // Set after the mode switch, so 75 reaches the lens only if the update copies the field of view,
  // not just set_mode.
  cam.hood_field_of_view = 75;
  rt.step(kDt);
  EXPECT_TRUE(near(cam.transform().position(), car.transform().transform_point(cam.hood_offset), 1e-3f));
  EXPECT_FLOAT_EQ(lens.field_of_view, 75);
}

}  // namespace
}  // namespace platform

// The camera tools on a small test map of their own: a follow camera behind a car with a
// wall to hide behind, an orbit by drag and one by the axes, a dolly run, a billboard and the
// radio canvas.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "driving/cameracolier.h"
#include "driving/cinemascinecontroler.h"
#include "driving/dragcamera.h"
#include "driving/facecamera.h"
#include "driving/getcamera.h"
#include "driving/rotatecamera.h"
#include "platform/cinematic/virtual_camera.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"
#include "platform/math/quat.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/ui/widget.h"

namespace {

using namespace platform;

// Runs the camera components on small maps built by hand and compares their transforms with values
// worked out from the frame length. Each test creates objects in a Runtime, wires the component's
// public fields, feeds axes, pointer presses or keys, runs some frames and then reads positions
// and log lines. Wiring comes before the first frame, because the components take their starting
// values there. Tests that loop over independent cases build a local Runtime for each, so time and
// input start fresh; the others share the fixture's.
constexpr double kFrame = 0.02;
constexpr int kWallLayer = 8;

// Heading in degrees from +z toward +x, in the range -180 to 180, so a view along +x gives 90. A
// view along -z can come out as either 180 or -180, depending on the sign of a tiny x.
float yaw_of(const Transform& t) {
  const Vec3 f = t.forward();
  return std::atan2(f.x, f.z) * kRad2Deg;
}

// Objects made through `rt` live as long as the test's Runtime, so the references the helpers
// return stay usable for the whole test unless the test destroys the object.
class CameraTools : public ::testing::Test {
 protected:
  Input& input() { return rt.service<Input>(); }
  void frames(int n, double dt = kFrame) { rt.run_frames(n, dt); }
  // A car to follow, at `at`, heading `yaw`.
  SceneObject& car(Vec3 at = {}, float yaw = 0) {
    SceneObject& c = rt.create_object("Car");
    c.transform().set_position(at);
    c.transform().set_euler_angles({0, yaw, 0});
    return c;
  }
  // The occlusion mask holds the wall layer alone, so an object blocks the view only if a test
  // puts it on that layer. Nothing moves until the first frame, which leaves room to read the
  // starting position.
  cameracolier& follow_camera(SceneObject& target, Vec3 at = {0, 5, -5}) {
    SceneObject& cam = rt.create_object("FollowCamera");
    cam.transform().set_position(at);
    auto& c = cam.add<cameracolier>();
    c.target = target;
    c.CamOcclusion = LayerMask::of(kWallLayer);
    return c;
  }
  Runtime rt;
};

// ---- The follow camera -------------------------------------------------------------------------

TEST_F(CameraTools, TheFollowCameraStartsAtTheFollowPointAndThenKeepsItsDistance) {
  SceneObject& target = car({3, 0, 4}, 100);
  cameracolier& c = follow_camera(target);
  // Read before any frame runs, since the first smoothing step is measured from here.
  const Vec3 start = c.transform().position();
  frames(1);
  EXPECT_FLOAT_EQ(c.rotateAround, 55) << "the target's yaw - 45 at start";
  // DistanceAway is 0 in the first frame: the goal is the follow point lowered by DistanceUp.
  const Vec3 goal = Vec3{3, 0, 4} + Vec3{0, 2, 0} + Vec3{0, -2, 0};
  EXPECT_TRUE(near(c.camPosition, goal));
  // The share 0.08 is the smoothing 4 times the frame time 0.02. From {0, 5, -5} toward {3, 0, 4}
  // the camera lands on {0.24, 4.6, -4.28}.
  EXPECT_TRUE(near(c.transform().position(), start + (goal - start) * 0.08f));
  EXPECT_FLOAT_EQ(c.smooth, 4);
  EXPECT_FLOAT_EQ(c.DistanceAway, 1);
  // From then on the goal is DistanceAway along the turned diagonal.
  frames(1);
  // Turning {1, 1, 1} keeps its length of about 1.73, so a DistanceAway of 1 puts the goal about
  // 1.73 m from the lowered follow point, not 1 m.
  const Vec3 offset = Quat::euler(55, 55, 0) * Vec3{1, 1, 1};
  EXPECT_TRUE(near(c.camMask, goal - offset * 1.0f));
  // The view is aimed from the position reached after the move, at the car's own origin and not at
  // the raised follow point.
  EXPECT_TRUE(near(c.transform().forward(), (target.transform().position() - c.transform().position()).normalized()));
}

TEST_F(CameraTools, TheVerticalAxisMovesTheDistanceToABoundWithinFrames) {
  // The results fit adding the raw axis each frame and then holding the sum between 1 and 2, with
  // no frame time in it. For 0.25 the sum 0.25 is lifted to 1, then grows to 1.25 and 1.5; for 1
  // it goes 1, 2 and stays at 2.
  const struct {
    float vertical;
    int frames;
    float distance;
  } cases[] = {{0, 3, 1}, {1, 1, 1}, {1, 2, 2}, {1, 10, 2}, {0.25f, 3, 1.5f}, {-1, 5, 1}};
  for (const auto& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.vertical << " for " << k.frames);
    // DistanceAway has to start from 0 in each case, so the camera can't be shared between them.
    Runtime local;
    SceneObject& target = local.create_object("Car");
    SceneObject& cam = local.create_object("FollowCamera");
    auto& c = cam.add<cameracolier>();
    c.target = target;
    local.service<Input>().set_axis("Vertical", k.vertical);
    local.run_frames(k.frames, kFrame);
    EXPECT_FLOAT_EQ(c.DistanceAway, k.distance);
  }
}

TEST_F(CameraTools, TheOrbitYawWrapsBeforeTheTurnIsAdded) {
  // Above 360 the yaw restarts at 0 and loses the excess; below 0 it gains 360. A full axis then
  // adds 180 x 0.02 = 3.6 degrees. Exactly 360 isn't wrapped, so that row ends at 363.6, while
  // 360.5 becomes 0 and ends at 3.6.
  const struct {
    float before;
    float horizontal;
    float after;
  } cases[] = {{360.5f, 0, 0}, {-0.5f, 0, 359.5f}, {360.5f, 1, 3.6f}, {10, -1, 6.4f}, {360, 1, 363.6f}};
  SceneObject& target = car();
  cameracolier& c = follow_camera(target);
  // Uses up the start, which takes rotateAround from the target's yaw and would overwrite the
  // value a case sets.
  frames(1);
  for (const auto& k : cases) {
    SCOPED_TRACE(k.before);
    c.rotateAround = k.before;
    input().set_axis("Horizontal", k.horizontal);
    frames(1);
    EXPECT_NEAR(c.rotateAround, k.after, 1e-4);
  }
}

TEST_F(CameraTools, ABlockedLineOfSightStepsInFrontOfTheWallAtTheFasterSmoothing) {
  SceneObject& target = car();
  cameracolier& c = follow_camera(target);
  frames(2);  // DistanceAway is 1 from here on
  // The car stands at the origin, so this is DistanceUp above it: the point from which the line of
  // sight is measured.
  const Vec3 follow{0, 2, 0};
  // The car stands still and the axes are zero, so the unblocked goal is the same in the next
  // frame and the wall can be placed from it.
  const Vec3 clear = c.camMask;
  const Vec3 dir = (clear - follow).normalized();
  // A wall across the line of sight, 0.6 of the way out, facing back along the line in x and z.
  SceneObject& wall = rt.create_object("Wall");
  wall.set_layer(kWallLayer);
  wall.transform().set_position(follow + (clear - follow) * 0.6f);
  // Only the x and z of the line are used, which stands the wall upright. Its normal is then
  // level, and stepping away from it moves the camera across the ground without changing its
  // height.
  wall.transform().set_rotation(Quat::look_rotation(Vec3{dir.x, 0, dir.z}));
  // Wide enough that the line can't pass beside it and only 2 cm thick, so the hit point lies
  // close to the wall's centre plane.
  wall.add<BoxCollider>(Vec3{20, 20, 0.02f});
  const Vec3 before = c.transform().position();
  frames(1);
  EXPECT_FLOAT_EQ(c.smooth, 10);
  const Vec3 at = c.camPosition;
  EXPECT_FLOAT_EQ(at.y, c.camMask.y) << "the height stays";
  // Nearer the car than the wall, by 0.5 m across the ground.
  const Vec3 flat_dir = Vec3{dir.x, 0, dir.z}.normalized();
  const float wall_along = dot(wall.transform().position() - follow, flat_dir);
  EXPECT_LT(dot(at - follow, flat_dir), wall_along);
  // The faster smoothing gives 10 x 0.02 = 0.2 of the remaining way in one frame, against 0.08
  // when the view is clear.
  EXPECT_TRUE(near(c.transform().position(), before + (at - before) * 0.2f, 1e-3f));
  // A wall on a layer the mask leaves out blocks nothing.
  wall.set_layer(0);
  frames(1);
  EXPECT_FLOAT_EQ(c.smooth, 4);
}

TEST_F(CameraTools, AFollowCameraWithoutTargetSaysSoOnce) {
  SceneObject& cam = rt.create_object("FollowCamera");
  cam.add<cameracolier>();
  // Several frames run, so a message repeated each frame would raise the count above 1.
  frames(5);
  EXPECT_EQ(rt.log().count("cameracolier: no target to follow"), 1u);
  EXPECT_EQ(cam.transform().position(), Vec3{});
}

// ---- Orbits by drag and by the axes ----------------------------------------------------------

TEST_F(CameraTools, ADragOnTheAreaOrbitsByTheFixedStepAtAnyFrameRate) {
  // The same five frames must turn the camera equally at each rate, although they last 0.17 s at
  // 30 frames a second and 0.04 s at 120.
  for (const double dt : {1.0 / 30, 1.0 / 60, 1.0 / 120}) {
    SCOPED_TRACE(dt);
    Runtime local;
    SceneObject& target = local.create_object("Car");
    target.transform().set_position({5, 0, 0});
    SceneObject& cam = local.create_object("Camera");
    cam.transform().set_position({5, 2, -10});
    SceneObject& area = local.create_object("DragArea");
    PointerArea& pointer = area.add<PointerArea>();
    auto& d = area.add<dragcamera>();
    d.camera = cam;
    d.target = target;
    // The axis is already moving before the press and goes on after the release, so it's the press
    // alone that starts and ends the orbit.
    local.service<Input>().set_axis("Mouse X", 2);
    local.run_frames(3, dt);
    EXPECT_EQ(cam.transform().position(), (Vec3{5, 2, -10})) << "no drag before a press";
    ASSERT_TRUE(pointer.pointer_down({10, 10}));
    local.run_frames(5, dt);
    // 2 x 50 x 0.02 = 2 degrees a frame about the vertical through the car.
    EXPECT_NEAR(yaw_of(cam.transform()), 10, 1e-3);
    // Measured from the point on the car's vertical at the camera's own height, so it checks that
    // the radius of 10 is kept and that the height doesn't drift.
    EXPECT_NEAR(distance(cam.transform().position(), {5, 2, 0}), 10, 1e-4);
    ASSERT_TRUE(pointer.pointer_up({10, 10}));
    local.run_frames(5, dt);
    EXPECT_NEAR(yaw_of(cam.transform()), 10, 1e-3);
  }
}

TEST_F(CameraTools, ADragWithoutCameraSaysSoOnThePress) {
  SceneObject& area = rt.create_object("DragArea");
  PointerArea& pointer = area.add<PointerArea>();
  area.add<dragcamera>();
  ASSERT_TRUE(pointer.pointer_down({1, 1}));
  // The message must come once for the press, not again in the frames while the pointer is still
  // down.
  frames(3);
  EXPECT_EQ(rt.log().count("dragcamera: no camera or target to orbit"), 1u);
}

TEST_F(CameraTools, TheAxesOrbitTheCameraAboutTheCarAndTiltItAboutItsRight) {
  // Pitch is read as asin(-forward.y), so a positive value looks downward. With vertical 1 the
  // pitch is -2: the camera has swung to about 10 x sin 2 = 0.35 m below the car's level and looks
  // up at it.
  const struct {
    const char* name;
    float horizontal, vertical;
    float yaw, pitch;
  } cases[] = {
      {"right", 1, 0, 2, 0}, {"left", -1, 0, -2, 0}, {"up tilts down", 0, 1, 0, -2}, {"both", 1, -1, 2, 2}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Runtime local;
    SceneObject& target = local.create_object("Car");
    SceneObject& cam = local.create_object("Camera");
    cam.transform().set_position({0, 0, -10});
    auto& r = cam.add<rotatecamera>();
    r.cameraTransform = cam;
    r.targetTransform = target;
    local.service<Input>().set_axis("Horizontal", k.horizontal);
    local.service<Input>().set_axis("Vertical", k.vertical);
    local.step(kFrame);  // 100 degrees a second for 0.02 s
    const Transform& t = cam.transform();
    EXPECT_NEAR(yaw_of(t), k.yaw, 1e-3);
    EXPECT_NEAR(std::asin(-t.forward().y) * kRad2Deg, k.pitch, 1e-3);
    EXPECT_NEAR(t.position().length(), 10, 1e-4);
    // Position and view have to turn together: ten units ahead of the camera must still be the car
    // at the origin.
    EXPECT_TRUE(near(t.position() + t.forward() * 10, {}, 1e-3f)) << "still aimed at the car";
  }
}

// ---- The dolly run -----------------------------------------------------------------------------

class DollyRun : public CameraTools {
 protected:
  // With `spede` equal to one frame's length the run takes one step a frame, which lets the tests
  // count steps. The position -1 is a marker no run sets, so it shows that nothing has moved the
  // dolly. The last frame lets the controller pick up the camera's dolly.
  DollyRun() {
    SceneObject& vcam = rt.create_object("CinemaCamera");
    dolly = &vcam.add<VirtualCamera>().add_tracked_dolly();
    SceneObject& holder = rt.create_object("Cinema");
    controller = &holder.add<cinemascinecontroler>();
    controller->camera = vcam.get<VirtualCamera>();
    controller->tracklenght = 1;
    controller->spede = static_cast<float>(kFrame);
    dolly->path_position = -1;
    frames(1);
  }
  // The path positions set, one a frame, until the run stops moving the dolly.
  std::vector<float> positions(int max_frames) {
    // The loop goes through all its frames even after the run has ended. A position equal to the
    // last one isn't recorded, so the list length is the number of distinct steps.
    std::vector<float> out;
    for (int i = 0; i < max_frames; ++i) {
      frames(1);
      if (out.empty() || out.back() != dolly->path_position) out.push_back(dolly->path_position);
    }
    return out;
  }
  TrackedDolly* dolly = nullptr;
  cinemascinecontroler* controller = nullptr;
};

TEST_F(DollyRun, SpaceRunsTheDollyFromZeroToJustUnderTheTrackLength) {
  EXPECT_EQ(dolly->path_position, -1) << "nothing runs before Space";
  EXPECT_EQ(controller->dolly, dolly);
  input().press_key(KeyCode::Space);
  const std::vector<float> p = positions(60);
  // The 41 values are 0 and forty steps of 0.025. The last is nominally 1, but added up in float
  // it stays just under the length, so it's still set; the 60 frames leave room to see the run
  // stop.
  ASSERT_EQ(p.size(), 41u);
  EXPECT_EQ(p.front(), 0);
  EXPECT_NEAR(p[1], 0.025f, 1e-7);
  EXPECT_LT(p.back(), 1);
  EXPECT_GT(p.back(), 0.97f);
}

TEST_F(DollyRun, ASecondPressStartsAnotherRunBesideTheFirst) {
  input().press_key(KeyCode::Space);
  frames(10);
  // The first frame after the press sets 0 and the other nine each add 0.025, so this is about
  // 0.225.
  const float first = dolly->path_position;
  input().press_key(KeyCode::Space);
  frames(1);
  // The new run sets 0 at once, then the first run takes its next step in the same frame.
  EXPECT_EQ(dolly->path_position, first + 0.025f);
  // From then on both step every frame and the newer one sets the position last.
  frames(1);
  EXPECT_EQ(dolly->path_position, 0.025f);
  frames(30);
  // The newer run has made 1 + 30 steps, 31 x 0.025 = 0.775. The older one has passed the length
  // of 1 by now and no longer moves the dolly.
  EXPECT_NEAR(dolly->path_position, 0.775f, 1e-5);
}

TEST_F(DollyRun, ARunWithoutDollyOrWithAbsurdValuesSaysSo) {
  const struct {
    const char* name;
    bool drop_camera;
    float length;
    const char* line;
  } cases[] = {
      {"no camera", true, 1, "cinemascinecontroler: no dolly to run"},
      {"an endless track", false, INFINITY, "cinemascinecontroler: the track length and step time must be numbers"},
      {"a NaN track", false, NAN, "cinemascinecontroler: the track length and step time must be numbers"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // The endless and the NaN track give the same line, so an old entry would satisfy the next
    // case.
    rt.log().clear();
    // The controller had already found its dolly in the fixture, yet the run must refuse once the
    // camera is gone.
    if (k.drop_camera) controller->camera = nullptr;
    controller->tracklenght = k.length;
    input().press_key(KeyCode::Space);
    frames(3);
    EXPECT_TRUE(rt.log().has(LogLevel::Error, k.line));
    EXPECT_EQ(dolly->path_position, -1);
    // Put back for the next case, which would otherwise stop at the missing dolly before its track
    // length mattered.
    controller->camera = rt.find_path("CinemaCamera")->get<VirtualCamera>();
  }
}

// ---- Billboard and the radio canvas ------------------------------------------------------------

TEST_F(CameraTools, TheBillboardTurnsTowardTheCameraOnlyAfterItsFirstSecond) {
  SceneObject& cam = rt.create_object("Main Camera");
  // The tag is enough for the billboard: the object has no Camera component here.
  cam.set_tag("MainCamera");
  cam.transform().set_position({10, 7, 0});
  SceneObject& sign = rt.create_object("Sign");
  sign.transform().set_position({0, 1, 0});
  sign.add<facecamera>();
  frames(49);  // 0.98 s
  EXPECT_EQ(sign.transform().rotation(), Quat{});
  frames(2);
  // The camera is 10 along +x and 6 higher. Only the level part counts, which gives a heading of
  // 90.
  EXPECT_NEAR(yaw_of(sign.transform()), 90, 1e-3) << "toward the camera";
  EXPECT_NEAR(sign.transform().forward().y, 0, 1e-5) << "about the vertical only";
  // Each turn aims where the camera is when it happens.
  cam.transform().set_position({0, 7, -10});
  frames(1);
  // The camera is now straight along -z, where the heading may read as 180 or -180, hence the
  // absolute value.
  EXPECT_NEAR(std::fabs(yaw_of(sign.transform())), 180, 1e-3);
}

TEST_F(CameraTools, TheBillboardWithoutMainCameraSaysSoAndStays) {
  SceneObject& sign = rt.create_object("Sign");
  sign.add<facecamera>();
  // 1.2 s, so the first second is over and a turn has been tried.
  frames(60);
  EXPECT_TRUE(rt.log().has(LogLevel::Error, "facecamera: no main camera to face"));
  EXPECT_EQ(sign.transform().rotation(), Quat{});
}

TEST_F(CameraTools, TheRadioCanvasGetsTheMainCameraWhenItWakes) {
  for (const bool with_camera : {true, false}) {
    SCOPED_TRACE(with_camera);
    Runtime local;
    Camera* main = nullptr;
    if (with_camera) {
      SceneObject& cam = local.create_object("Main Camera");
      cam.set_tag("MainCamera");
      main = &cam.add<Camera>();
    }
    SceneObject& radio = local.create_object("RadioCanvas");
    // Kept inactive while it's put together, so that getcamera wakes with its canvas already set.
    // Activating it wakes it at once, and no frame is needed before the checks.
    radio.set_active(false);
    Canvas& canvas = radio.add<Canvas>();
    radio.add<getcamera>().radiocanvas = canvas;
    radio.set_active(true);
    // Without a camera `main` is null, and the canvas must hold null as well.
    EXPECT_EQ(canvas.camera.get(), main);
    EXPECT_EQ(local.log().has(LogLevel::Error, "getcamera: no main camera"), !with_camera);
  }
}

}  // namespace

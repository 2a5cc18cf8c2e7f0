// The top-speed component and the two older spawners.
#include <optional>
#include <string>

#include "driving/setmaxspeed.h"
#include "driving/spawncar.h"
#include "driving/spawncars.h"
#include "driving_rig.h"
#include "platform/vehicle/chase_camera.h"

namespace driving_test {
namespace {

// Tests setmaxspeed, spawncar and spawncars on objects created by hand in the scene with build
// index 1. The components act on being enabled, so most tests add them to an inactive holder, fill
// in fields or children, and then activate it. The speed tests advance time around the wait, while
// the spawner tests read the result straight after activation. Both spawners take their choice
// from the stored "index" and run through the same table of cases.
class OlderParts : public Driving {
 protected:
  OlderParts() { rt.open_scene_now(1); }
};

TEST_F(OlderParts, SetmaxspeedRaisesTheTopSpeedTwoSecondsAfterEachEnable) {
  SceneObject& c = rt.instantiate(scenes::car_templates()[0]);
  auto* car = c.get<CarController>();
  SceneObject& holder = rt.create_object("TopSpeed");
  holder.set_active(false);
  holder.add<setmaxspeed>().script = car;
  holder.set_active(true);
  // 1.9 seconds fall just short of the two-second wait and the further 0.2 pass it, which brackets
  // the moment of the change.
  seconds(1.9);
  EXPECT_EQ(car->top_speed, 160.0f);
  seconds(0.2);
  EXPECT_EQ(car->top_speed, 500.0f);

  // 180 is neither the car's first speed nor the raised one. Still finding it after 1.9 seconds
  // shows that enabling again restarts the full wait.
  car->top_speed = 180;
  holder.set_active(false);
  holder.set_active(true);
  seconds(1.9);
  EXPECT_EQ(car->top_speed, 180.0f);
  seconds(0.2);
  EXPECT_EQ(car->top_speed, 500.0f);
}

TEST_F(OlderParts, SetmaxspeedDisabledBeforeTheWaitChangesNothing) {
  SceneObject& c = rt.instantiate(scenes::car_templates()[1]);
  SceneObject& holder = rt.create_object("TopSpeed");
  holder.add<setmaxspeed>().script = c.get<CarController>();
  seconds(1);
  holder.set_active(false);
  // Four seconds have passed in all, well beyond the wait, yet the car keeps its 220: disabling
  // cancelled the pending change.
  seconds(3);
  EXPECT_EQ(c.get<CarController>()->top_speed, 220.0f);
}

TEST_F(OlderParts, SetmaxspeedWithoutACarWaitsAndDoesNothing) {
  rt.create_object("TopSpeed").add<setmaxspeed>();
  seconds(3);
  for (const LogLine& l : rt.log().lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

// An empty index means the key is not stored at all, which differs from storing 0 even though both
// pick the first car.
struct OlderIndexCase {
  const char* name;
  std::optional<int> index;
  int picked;  // -1: none
};

void PrintTo(const OlderIndexCase& c, std::ostream* os) { *os << c.name; }

class OlderIndex : public OlderParts, public ::testing::WithParamInterface<OlderIndexCase> {};

TEST_P(OlderIndex, SpawncarShowsTheChildAtTheIndex) {
  const OlderIndexCase& c = GetParam();
  if (c.index) rt.prefs().set_int("index", *c.index);
  SceneObject& holder = rt.create_object("Cars");
  holder.set_active(false);
  std::vector<SceneObject*> children;
  for (int k = 0; k < 3; ++k) {
    children.push_back(&rt.create_object(fmt::format("Car{}", k), &holder));
    // All children start hidden, so an active one was shown by the spawner.
    children.back()->set_active(false);
  }
  holder.add<spawncar>();
  holder.set_active(true);
  // With picked at -1 no k matches, so all three must stay hidden.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(children[static_cast<std::size_t>(k)]->active_self(), k == c.picked) << k;
  EXPECT_EQ(rt.log().contains("spawncar: no car at index"), c.picked < 0);
}

TEST_P(OlderIndex, SpawncarsClonesTheCarAtTheIndexForTheCamera) {
  const OlderIndexCase& c = GetParam();
  if (c.index) rt.prefs().set_int("index", *c.index);
  SceneObject& start = rt.create_object("Start");
  start.transform().set_position({3, 1, 4});
  // The start is turned by 90 degrees so that an unrotated clone proves only its position is used.
  start.transform().set_euler_angles({0, 90, 0});
  ChaseCamera& camera = rt.create_object("Camera").add<ChaseCamera>();
  SceneObject& holder = rt.create_object("Spawncars");
  holder.set_active(false);
  auto& s = holder.add<spawncars>();
  const auto& all = scenes::car_templates();
  s.masina = {all[0], all[1], all[2]};
  s.startpos = start;
  s.camera = camera;
  s.sp = s;
  holder.set_active(true);
  if (c.picked < 0) {
    EXPECT_FALSE(s.masinadetrimis);
    EXPECT_FALSE(camera.target_vehicle);
    EXPECT_TRUE(rt.log().contains("spawncars: no car at index"));
    return;
  }
  ASSERT_TRUE(s.masinadetrimis);
  EXPECT_EQ(s.masinadetrimis->name(), all[static_cast<std::size_t>(c.picked)]->name + "(Clone)");
  EXPECT_EQ(s.masinadetrimis->transform().position(), (Vec3{3, 1, 4}));
  EXPECT_EQ(s.masinadetrimis->transform().rotation(), Quat::identity()) << "no rotation";
  EXPECT_EQ(camera.target_vehicle.get(), s.masinadetrimis->get<CarController>());
}

// Three cars make 0 to 2 the valid range: 2 is the last accepted index, 3 and -1 are refused. The
// case names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Table, OlderIndex,
                         ::testing::Values(OlderIndexCase{"Missing", {}, 0}, OlderIndexCase{"Last", 2, 2},
                                           OlderIndexCase{"PastTheEnd", 3, -1}, OlderIndexCase{"Negative", -1, -1}),
                         [](const ::testing::TestParamInfo<OlderIndexCase>& info) { return std::string(info.param.name); });

TEST_F(OlderParts, SpawncarsWithoutAStartPositionClonesNothing) {
  SceneObject& holder = rt.create_object("Spawncars");
  holder.set_active(false);
  auto& s = holder.add<spawncars>();
  // "index" is not stored, so the first car would be picked; the unset start position is what
  // stops the clone.
  s.masina = {scenes::car_templates()[0]};
  holder.set_active(true);
  EXPECT_FALSE(s.masinadetrimis);
  EXPECT_EQ(rt.find_path("Tico(Clone)"), nullptr);
}

}  // namespace
}  // namespace driving_test

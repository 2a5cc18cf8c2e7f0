// The car's arrival: streaming by "SpawnIndex", the hand-over to the manager, the registration
// at the end of the car's first frame, and the game's steps in the car controller and the
// vehicle scene manager.
#include <optional>
#include <string>

#include "driving_rig.h"
#include "platform/minimap/minimap.h"
#include "platform/physics/collider.h"
#include "platform/vehicle/chase_camera.h"

namespace driving_test {
namespace {

// Writes down each late update of the first frames, to place the other events in time.
class FrameProbe : public Component {
 public:
  // Borrowed from the fixture and shared with the log sink, so all entries fall into one order. It
  // has to be set before the first late update, which writes through it unchecked.
  std::vector<std::string>* events = nullptr;

 protected:
  void on_late_update() override {
    // Stops after frame 3 so that the list can be compared as a whole.
    if (rt().frame_count() <= 3) events->push_back(fmt::format("late f{}", rt().frame_count()));
  }
};

TEST_F(Driving, TheSceneOpensFirstThenTheCarArrivesThenItIsRegisteredAtTheEndOfItsFrame) {
  // Starts at 1 so that the 0 found when the car arrives can only come from the scene's opening.
  rt.prefs().set_int("restartmis", 1);
  // Installed before the map opens, because the first line expected is written in frame 0.
  rt.log().set_sink([this](const LogLine& l) {
    // Ours, and any error; the other subsystems of the map have their own lines.
    if (l.text != "carloaded" && l.text != "True" && l.text != "False" && l.level != LogLevel::Error) return;
    std::string e = fmt::format("{} f{}", l.text, rt.frame_count());
    if (l.text == "carloaded")
      e += fmt::format(" opened={}", rt.prefs().get_int("restartmis") == 0 &&
                                         rt.service<AssetHousekeeping>().collect_count() == 1);
    events.push_back(e);
  });
  open_map(1);
  rt.create_object("Probe").add<FrameProbe>().events = &events;
  frames(3);
  // Within frame 2 the hand-over comes before the late updates and the registration after them,
  // which is what places it at the end of the car's frame. "opened=true" says the restart flag was
  // already cleared and the one asset collection done when the car arrived.
  EXPECT_EQ(events, (std::vector<std::string>{"False f0", "late f1", "carloaded f2 opened=true", "late f2",
                                              "load Tico(Clone) menu=False", "late f3"}));
}

TEST_F(Driving, TheArrivingCarBecomesThePlayerCarOfEveryone) {
  open_map_with_car(1);
  // Looked up by its path, which also checks that the car is a child of the spawn point.
  SceneObject* spawned = rt.find_path("SpawnPoint/Tico(Clone)");
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(car(), spawned);
  EXPECT_EQ(vehicles().active_player_vehicle.get(), controller());
  // The list holds this one car once, so registering it has not added it twice.
  EXPECT_EQ(vehicles().all_vehicles(), std::vector<CarController*>{controller()});
  EXPECT_EQ(rt.find_first<Minimap>()->target(), &spawned->transform());
  ChaseCamera& camera = *manager().RCC_Camera;
  EXPECT_EQ(camera.target_vehicle.get(), controller());
  EXPECT_EQ(rt.log().count("carloaded"), 1u);
  EXPECT_FALSE(rt.find_path("Canvas/LoadingLabel")->active_self());
  EXPECT_FALSE(rt.log().has(LogLevel::Error, "failed to load"));

  // The auto-focus fits the camera to the car over 3 s.
  seconds(3.1);
  EXPECT_FLOAT_EQ(camera.tps_distance, ChaseCamera::fit_distance(*controller()));
  EXPECT_FLOAT_EQ(camera.tps_height, ChaseCamera::fit_height(*controller()));
}

TEST_F(Driving, ThePlayerDrivesTheCarWithTheAxes) {
  open_map_with_car(2);  // the spawn point faces east
  const Vec3 from = car()->transform().position();
  rt.service<Input>().set_axis("Vertical", 1);
  seconds(2);
  // No frame runs between here and the reads below, so letting go doesn't change what is measured.
  rt.service<Input>().set_axis("Vertical", 0);
  const Vec3 to = car()->transform().position();
  // East is +x, so driving straight shows as a gain in x, while z may drift by a centimetre at
  // most.
  EXPECT_GT(to.x - from.x, 5.0f);
  EXPECT_NEAR(to.z, from.z, 0.01f);
  EXPECT_GT(controller()->speed(), 10.0f);
}

struct IndexCase {
  const char* name;
  // Empty means the preference is not stored at all, which differs from a stored 0.
  std::optional<int> index;
  const char* car;  // null: no car, no load
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures, so it
// has to stay in the same namespace as the struct.
void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.name; }

class SpawnIndex : public Driving, public ::testing::WithParamInterface<IndexCase> {};

TEST_P(SpawnIndex, StreamsTheCatalogueCarOrNone) {
  const IndexCase& c = GetParam();
  // Stored before the map opens, because the load is requested during the opening.
  if (c.index) rt.prefs().set_int("SpawnIndex", *c.index);
  open_map(4);
  // Checked before any frame has run: a valid index has its request waiting, a bad one has made
  // none.
  EXPECT_EQ(loader().pending_count(), c.car != nullptr ? 1u : 0u);
  frames(5);
  SceneObject& label = *rt.find_path("Canvas/LoadingLabel");
  if (c.car == nullptr) {
    EXPECT_EQ(car(), nullptr);
    EXPECT_TRUE(label.active_self()) << "the loading label stays on";
    // Reading the index without a check relies on the table: the rows without a car all store one.
    EXPECT_TRUE(rt.log().contains(fmt::format("spawner: no car at index {}", *c.index)));
    EXPECT_EQ(tuning->loads, 0);
    return;
  }
  ASSERT_NE(car(), nullptr);
  EXPECT_EQ(car()->name(), c.car);
  EXPECT_FALSE(label.active_self());
  EXPECT_EQ(tuning->loads, 1);
}

// The catalogue has eight cars, so 0 to 7 are valid. -1 and 8 are the nearest values outside it,
// and a missing key counts as 0.
INSTANTIATE_TEST_SUITE_P(Table, SpawnIndex,
                         ::testing::Values(IndexCase{"MissingIsTheFirstCar", {}, "Tico(Clone)"},
                                           IndexCase{"Second", 1, "e36(Clone)"},
                                           IndexCase{"Last", 7, "Hiddencar(Clone)"},
                                           IndexCase{"Negative", -1, nullptr},
                                           IndexCase{"PastTheEnd", 8, nullptr},
                                           IndexCase{"FarOut", 1000, nullptr}),
                         [](const ::testing::TestParamInfo<IndexCase>& info) { return std::string(info.param.name); });

TEST_F(Driving, AFailedLoadLeavesTheLabelOnAndNoCar) {
  rt.prefs().set_int("SpawnIndex", 1);
  // Set before the opening, so the very first request for this car fails.
  loader().set_failure(scenes::car_address(1), "gone");
  open_map(1);
  frames(10);
  EXPECT_TRUE(rt.log().has(LogLevel::Error, "failed to load"));
  EXPECT_EQ(rt.log().count("failed to load"), 1u) << "nothing retries";
  EXPECT_TRUE(rt.find_path("Canvas/LoadingLabel")->active_self());
  EXPECT_EQ(car(), nullptr);
  // The failure must leave neither a half-made car under the spawn point nor a model held or still
  // awaited.
  EXPECT_EQ(rt.find_path("SpawnPoint")->child_count(), 0u);
  EXPECT_EQ(loader().held_count(), 0u);
  EXPECT_EQ(loader().pending_count(), 0u);
}

TEST_F(Driving, ASecondSpawnBringsASecondCarThatBecomesThePlayerCar) {
  open_map_with_car(1);
  SceneObject* first = car();
  // Asks for index 1 directly, whatever "SpawnIndex" holds; the frames after it cover both the
  // arrival and the registration.
  cars().Spawn(1);
  frames(3);
  ASSERT_NE(car(), first);
  EXPECT_EQ(car()->name(), "e36(Clone)");
  EXPECT_EQ(vehicles().active_player_vehicle.get(), controller());
  EXPECT_EQ(manager().RCC_Camera->target_vehicle.get(), controller());
  EXPECT_EQ(events, (std::vector<std::string>{"load Tico(Clone) menu=False", "load e36(Clone) menu=False"}));
  EXPECT_EQ(rt.log().count("carloaded"), 2u);
  // The first car isn't removed. It stays registered and merely stops being the player's car.
  EXPECT_EQ(vehicles().all_vehicles().size(), 2u);
}

TEST_F(Driving, EveryEnableHandsTheCarOverAndRegistersItAgain) {
  open_map_with_car(1);
  SceneObject* c = car();
  c->set_active(false);
  // Cleared while the car is off, so the manager can have it again only if enabling hands it over.
  manager().masinapr.reset();
  c->set_active(true);
  EXPECT_EQ(car(), c);
  // The hand-over happens inside set_active, with no frame run, while the tuning load waits for
  // the end of the frame.
  EXPECT_EQ(rt.log().count("carloaded"), 2u);
  EXPECT_EQ(tuning->loads, 1) << "registered at the end of the frame, not at once";
  frames(1);
  EXPECT_EQ(tuning->loads, 2);
}

TEST_F(Driving, WithoutAMenegerTheCarIsStillRegistered) {
  open_map(1);
  // Done after the map has opened but before the car arrives, so only the hand-over misses the
  // manager. Registration goes through the scene manager and doesn't depend on the tag.
  rt.find_with_tag("meneger")->set_tag("Untagged");
  frames(3);
  EXPECT_FALSE(rt.log().has("carloaded"));
  ASSERT_NE(vehicles().active_player_vehicle.get(), nullptr);
  EXPECT_EQ(vehicles().active_player_vehicle->object().name(), "Tico(Clone)");
  EXPECT_EQ(tuning->loads, 1);
}

TEST_F(Driving, WithoutATuningRecordRegistrationLoadsNothingAndSaysNothing) {
  // Removed before the map opens, so the registration finds no record. The car must still become
  // the active one, without an error in the log.
  rt.service<Customization>().set_tuning_record(nullptr);
  open_map_with_car(1);
  EXPECT_EQ(vehicles().active_player_vehicle.get(), controller());
  for (const LogLine& l : rt.log().lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

TEST_F(Driving, TheOptionOffSkipsTheLoad) {
  open_map(1);
  // The scene manager exists once the map is open, and the car registers some frames later, so
  // this is early enough to take effect.
  vehicles().load_customization_on_registration = false;
  frames(3);
  ASSERT_NE(car(), nullptr);
  EXPECT_EQ(tuning->loads, 0);
}

TEST_F(Driving, InTheMenuSceneACarStaysInertAndIsNeverHandedOver) {
  rt.open_scene_now(1);
  frames(1);
  EXPECT_TRUE(rt.log().has(LogLevel::Warning, "True"));
  EXPECT_TRUE(vehicles().isfirstscene);
  // Made directly from the template, with no streaming. The checks that follow run before any
  // frame, so the car must be inert as soon as it exists.
  SceneObject& preview = rt.instantiate(scenes::car_templates()[1], rt.find_path("PreviewSpot")->transform());
  auto* c = preview.get<CarController>();
  EXPECT_EQ(c->fuel_input, 0.0f);
  EXPECT_FALSE(c->engine_running);
  EXPECT_FALSE(c->can_control);
  EXPECT_EQ(manager().masinapr.get(), nullptr);
  EXPECT_FALSE(rt.log().has("carloaded"));
  frames(1);
  // The menu doesn't prevent registration: the car still gets its tuning and becomes the active
  // vehicle, just without being handed to the manager.
  EXPECT_EQ(events, std::vector<std::string>{"load e36(Clone) menu=True"});
  EXPECT_EQ(vehicles().active_player_vehicle.get(), c);

  // Full throttle for a second, to show that the car ignores the axes and isn't merely standing
  // idle.
  rt.service<Input>().set_axis("Vertical", 1);
  seconds(1);
  EXPECT_EQ(c->throttle_input(), 0.0f);
  EXPECT_EQ(c->speed(), 0.0f);
}

TEST_F(Driving, TheSceneManagerSaysWhetherItIsInTheMenuOncePerScene) {
  open_map(1);
  frames(1);
  rt.open_scene_now(1);
  frames(1);
  open_map(5);
  frames(1);
  // Collects the warnings of all three scenes from one log, so the comparison also fails if
  // anything else warns.
  std::vector<std::string> warnings;
  for (const LogLine& l : rt.log().lines())
    if (l.level == LogLevel::Warning) warnings.push_back(l.text);
  EXPECT_EQ(warnings, (std::vector<std::string>{"False", "True", "False"}));
}

struct SteerCase {
  const char* name;
  std::optional<float> stored;
  // Writes the same number with set_int, to show whether a float read picks up an integer entry.
  bool stored_as_int;
  float expected;
};

void PrintTo(const SteerCase& c, std::ostream* os) { *os << c.name; }

class SteerSpeed : public Driving, public ::testing::WithParamInterface<SteerCase> {};

// The value has to be in the store before the car arrives, as the car takes it over then.
TEST_P(SteerSpeed, ComesFromTheStoreWhenSetAndNotZero) {
  const SteerCase& c = GetParam();
  if (c.stored) {
    if (c.stored_as_int)
      rt.prefs().set_int("steerSpeed", static_cast<int>(*c.stored));
    else
      rt.prefs().set_float("steerSpeed", *c.stored);
  }
  open_map_with_car(1);
  EXPECT_FLOAT_EQ(controller()->steering_sensitivity, c.expected);
}

// 1 is the sensitivity when nothing usable is stored. Zero counts as not set, a negative value is
// taken as it is, and an integer 3 is not seen by the float read, so it too gives 1.
INSTANTIATE_TEST_SUITE_P(Table, SteerSpeed,
                         ::testing::Values(SteerCase{"Missing", {}, false, 1.0f}, SteerCase{"Zero", 0.0f, false, 1.0f},
                                           SteerCase{"Stored", 2.5f, false, 2.5f},
                                           SteerCase{"Negative", -0.5f, false, -0.5f},
                                           SteerCase{"StoredAsAnInt", 3.0f, true, 1.0f}),
                         [](const ::testing::TestParamInfo<SteerCase>& info) { return std::string(info.param.name); });

struct SaveCase {
  int harta;
  std::vector<std::string> written;
};

class PositionSave : public Driving, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(PositionSave, DependsOnTheMap) {
  const SaveCase& c = GetParam();
  rt.prefs().set_int("harta", c.harta);
  // The opened map is 1 in all rows, so the keys written depend on the stored "harta" and not on
  // the scene.
  open_map_with_car(1);
  car()->transform().set_position({12.5f, 0.45f, -7.25f});
  // Switching the car off is what writes the position; no frame has to run.
  car()->set_active(false);
  std::vector<std::string> written;
  // Goes through the keys in the order the table lists them, since the two lists are compared
  // element by element. A key of the other set would show as an extra entry.
  for (const char* key : {"X", "Y", "Z", "X3", "Y3", "Z3"})
    if (rt.prefs().has_key(key)) written.push_back(key);
  EXPECT_EQ(written, c.written);
  const std::string suffix = c.harta == 3 ? "3" : "";
  if (!written.empty()) {
    EXPECT_FLOAT_EQ(rt.prefs().get_float("X" + suffix), 12.5f);
    EXPECT_FLOAT_EQ(rt.prefs().get_float("Y" + suffix), 0.45f);
    EXPECT_FLOAT_EQ(rt.prefs().get_float("Z" + suffix), -7.25f);
  }
}

// Only 1 and 3 save, each under its own keys, so the two positions can't overwrite each other. The
// other values write nothing.
INSTANTIATE_TEST_SUITE_P(Harta, PositionSave,
                         ::testing::Values(SaveCase{1, {"X", "Y", "Z"}}, SaveCase{3, {"X3", "Y3", "Z3"}},
                                           SaveCase{2, {}}, SaveCase{4, {}}, SaveCase{5, {}}, SaveCase{0, {}}),
                         [](const ::testing::TestParamInfo<SaveCase>& info) {
                           return "Harta" + std::to_string(info.param.harta);
                         });

TEST_F(Driving, LeavingTheMapSavesThePositionToo) {
  rt.prefs().set_int("harta", 1);
  open_map_with_car(1);
  // Copied before the tap, because the car is gone once the menu has opened.
  const Vec3 p = car()->transform().position();
  ASSERT_TRUE(tap("Canvas/MenuButton"));
  frames(1);
  EXPECT_EQ(rt.active_scene().build_index(), 1);
  // The default of -1 keeps a missing key from passing as a stored 0.
  EXPECT_FLOAT_EQ(rt.prefs().get_float("X", -1), p.x);
  EXPECT_FLOAT_EQ(rt.prefs().get_float("Z", -1), p.z);
}

TEST_F(Driving, QuittingClearsTheAdLoadCounter) {
  rt.prefs().set_int("ads", 4);
  open_map_with_car(3);
  rt.quit();
  // With -1 as the default, 0 can only be a value that quitting stored.
  EXPECT_EQ(rt.prefs().get_int("ads", -1), 0);
}

TEST_F(Driving, TheStreamedModelIsHeldWhileTheMapLivesAndReleasedWithIt) {
  open_map_with_car(1);
  // A second car adds its own hold without letting go of the first, so both models have to be
  // released when the map goes.
  cars().Spawn(2);
  frames(3);
  EXPECT_EQ(loader().held_count(scenes::car_address(0)), 1u);
  EXPECT_EQ(loader().held_count(scenes::car_address(2)), 1u);
  rt.open_scene_now(1);
  frames(1);
  EXPECT_EQ(loader().held_count(), 0u);
}

TEST_F(Driving, LeavingBeforeTheCarArrivesDropsItsLoad) {
  open_map(1);
  // No frame has run since the opening, so the load is still waiting when its scene goes. The
  // frames after this give it time to complete, which must neither hold the model nor hand over a
  // car.
  rt.open_scene_now(1);
  frames(5);
  EXPECT_EQ(loader().held_count(), 0u);
  EXPECT_EQ(loader().pending_count(), 0u);
  EXPECT_FALSE(rt.log().has("carloaded"));
}

// ---- The car templates -----------------------------------------------------------------------

TEST(CarTemplates, EightCarsInCatalogueOrderBuiltForTheGame) {
  Runtime rt;
  const auto& all = scenes::car_templates();
  std::vector<std::string> names;
  for (const auto& t : all) {
    names.push_back(t->name);
    const SceneObject& root = rt.prototype(t);
    SCOPED_TRACE(t->name);
    EXPECT_EQ(root.tag(), "Masina");
    EXPECT_NE(root.get<GameCarController>(), nullptr);
    // The root carries "Masina", so it's left out; the colliders on the objects below it must
    // carry "Player".
    for (const Collider* c : root.get_all_in_children<Collider>(true))
      if (&c->object() != &root) {
        EXPECT_EQ(c->object().tag(), "Player") << c->object().name();
      }
    EXPECT_NE(root.find_child("spoilare"), nullptr);
    EXPECT_EQ(root.find_child("spoilare")->child_count(), 3u);
  }
  // The order matters as much as the names, because "SpawnIndex" is a position in this list: 1 is
  // "e36" and 7 is "Hiddencar".
  EXPECT_EQ(names, (std::vector<std::string>{"Tico", "e36", "Daciapr", "Politie", "autobuz", "Trophycar", "Adscar",
                                             "Hiddencar"}));
  const auto* tico = rt.prototype(all[0]).get<CarController>();
  EXPECT_EQ(tico->top_speed, 160.0f);
  EXPECT_EQ(tico->engine_torque, 1500.0f);
  EXPECT_EQ(tico->brake_torque, 2000.0f);
  const auto* e36 = rt.prototype(all[1]).get<CarController>();
  EXPECT_EQ(e36->top_speed, 220.0f);
  EXPECT_EQ(e36->engine_torque, 3000.0f);
  EXPECT_EQ(e36->brake_torque, 2500.0f);
  EXPECT_EQ(scenes::car_address(1), "Cars/e36");
  EXPECT_EQ(scenes::car_address(8), "");
}

}  // namespace
}  // namespace driving_test

// The manager's buttons and relays: day and night by map, restart position, back to the menu,
// the tuning service, and the current mission's buttons, lost signal and trailer hook.
#include <string>

#include "driving_rig.h"
#include "missions/checpointsystem.h"
#include "missions/misiunescript.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/environment.h"
#include "platform/render/light.h"

namespace driving_test {
namespace {

// Checks the uihandle manager by opening numbered maps through the Driving fixture, then tapping
// canvas buttons or calling the handlers directly. Results are read from the render settings, the
// active scene and the preference store, which carries state between calls and across maps under
// keys such as "sky", "onetime" and "lostmis". Most tests run a frame after opening so that the
// manager's start-up work is done before they act. The mission tests build a mission and its
// checkpoints by hand; getmision() must register it before starting, hooking a trailer or losing
// can act on it. The helper here needs an open map, as it dereferences the tagged sun unchecked.
Light& sun_light(Runtime& rt) { return *rt.find_with_tag("SunLight")->get<Light>(); }

// What a map does to its sun. Either the object is switched off at night, or it stays on and its
// intensity changes.
struct SkyCase {
  int map;
  bool sun_off_at_night;
  float night_intensity;
  float day_intensity;
};

class DayNight : public Driving, public ::testing::WithParamInterface<SkyCase> {};

// Night comes first because a map opens in daylight, so both taps make a visible change.
TEST_P(DayNight, FollowsTheMapsSunRule) {
  const SkyCase& c = GetParam();
  open_map(c.map);
  frames(1);
  SceneObject& sun = *manager().light;
  ASSERT_TRUE(tap("Canvas/NightButton"));
  EXPECT_EQ(sun.active_self(), !c.sun_off_at_night);
  EXPECT_FLOAT_EQ(sun.get<Light>()->intensity, c.night_intensity);
  EXPECT_EQ(rt.service<RenderSettings>().skybox(), manager().night);
  EXPECT_EQ(rt.prefs().get_int("sky"), 1);

  ASSERT_TRUE(tap("Canvas/DayButton"));
  EXPECT_TRUE(sun.active_self());
  EXPECT_FLOAT_EQ(sun.get<Light>()->intensity, c.day_intensity);
  EXPECT_EQ(rt.service<RenderSettings>().skybox(), manager().day);
  // The default of -1 keeps a missing key from passing as a stored 0.
  EXPECT_EQ(rt.prefs().get_int("sky", -1), 0);
}

// Map 1 dims its sun from 1.2 to 0.41 and leaves it on. The other maps listed switch the object
// off and leave the intensity at 1.0.
INSTANTIATE_TEST_SUITE_P(Maps, DayNight,
                         ::testing::Values(SkyCase{1, false, 0.41f, 1.2f}, SkyCase{2, true, 1.0f, 1.0f},
                                           SkyCase{3, true, 1.0f, 1.0f}, SkyCase{5, true, 1.0f, 1.0f}),
                         [](const ::testing::TestParamInfo<SkyCase>& info) {
                           return "Map" + std::to_string(info.param.map);
                         });

TEST_F(Driving, OnTheFirstMapTheSunStaysAsTheSceneMadeIt) {
  open_map(1);
  // Turned off before the manager's first frame, so this covers start-up as well as the two calls.
  // On this map only the intensity is changed, and a sun that was off is not brought back.
  manager().light->set_active(false);
  frames(1);
  manager().SetNIGHT();
  manager().SetDAY();
  EXPECT_FALSE(manager().light->active_self());
  EXPECT_FLOAT_EQ(manager().light->get<Light>()->intensity, 1.2f);
}

TEST_F(Driving, TheMapOpensWithItsDaySkyWhateverWasStored) {
  // Night is stored, yet the map opens by day. The key is read back only when its own button asks
  // for it, as the next table checks.
  rt.prefs().set_int("sky", 1);
  open_map(2);
  frames(1);
  EXPECT_EQ(rt.service<RenderSettings>().skybox(), manager().day);
  EXPECT_TRUE(sun_light(rt).object().active_self());
}

struct StoredSkyCase {
  const char* name;
  std::optional<int> sky;
  bool night;
};

void PrintTo(const StoredSkyCase& c, std::ostream* os) { *os << c.name; }

class StoredSky : public Driving, public ::testing::WithParamInterface<StoredSkyCase> {};

// The key is written after the first frame, so the change can only come from the button's handler.
// Map 4 switches its sun off at night, which lets the active flag stand for the choice.
TEST_P(StoredSky, IsReappliedByItsButton) {
  const StoredSkyCase& c = GetParam();
  open_map(4);
  frames(1);
  if (c.sky) rt.prefs().set_int("sky", *c.sky);
  manager().SEtdaynightbuton();
  EXPECT_EQ(rt.service<RenderSettings>().skybox(), c.night ? manager().night : manager().day);
  EXPECT_EQ(manager().light->active_self(), !c.night);
}

// Only 0 and a missing key mean day; any other value tested, such as 7, means night.
INSTANTIATE_TEST_SUITE_P(Table, StoredSky,
                         ::testing::Values(StoredSkyCase{"Missing", {}, false}, StoredSkyCase{"Day", 0, false},
                                           StoredSkyCase{"Night", 1, true}, StoredSkyCase{"AnyOtherValue", 7, true}),
                         [](const ::testing::TestParamInfo<StoredSkyCase>& info) { return std::string(info.param.name); });

// The reference is cleared after start-up. The sky and the stored choice must not depend on there
// being a sun to switch.
TEST_F(Driving, WithoutASunTheSkyAndTheChoiceStillChange) {
  open_map(3);
  frames(1);
  manager().light.reset();
  manager().SetNIGHT();
  EXPECT_EQ(rt.service<RenderSettings>().skybox(), manager().night);
  EXPECT_EQ(rt.prefs().get_int("sky"), 1);
  manager().SetDAY();
  EXPECT_EQ(rt.service<RenderSettings>().skybox(), manager().day);
  EXPECT_EQ(rt.prefs().get_int("sky", -1), 0);
}

// An unset material is assigned like any other. Skipping it would leave the day sky on screen
// while the key says night.
TEST_F(Driving, UnsetSkyMaterialsLeaveNoSkyRatherThanTheOldOne) {
  open_map(2);
  frames(1);
  ASSERT_NE(rt.service<RenderSettings>().skybox(), nullptr);
  manager().night.reset();
  manager().SetNIGHT();
  EXPECT_EQ(rt.service<RenderSettings>().skybox(), nullptr);
  EXPECT_EQ(rt.prefs().get_int("sky"), 1);
  // Puts a real sky back first, so that the null seen after the second half is the work of
  // SetDAY() and not left over from the night step.
  manager().SetDAY();
  ASSERT_NE(rt.service<RenderSettings>().skybox(), nullptr);
  manager().day.reset();
  manager().SetDAY();
  EXPECT_EQ(rt.service<RenderSettings>().skybox(), nullptr);
  EXPECT_EQ(rt.prefs().get_int("sky", -1), 0);
}

TEST_F(Driving, RestartPutsTheCarAtTheRestartPointKeepingItsHeadingAndStopsIt) {
  open_map_with_car(1);
  rt.service<Input>().set_axis("Vertical", 1);
  rt.service<Input>().set_axis("Horizontal", 1);
  // Two seconds of throttle and steering give the car speed and a new heading. Without them, the
  // checks for a stopped car and a kept heading would pass even if Restart did nothing.
  seconds(2);
  const Quat heading = car()->transform().rotation();
  ASSERT_GT(std::abs(car()->transform().euler_angles().y), 5.0f) << "the car should have turned";
  ASSERT_TRUE(tap("Canvas/RestartButton"));
  // The exact comparison works because no frame runs after the tap, so physics has had no chance
  // to move the car.
  EXPECT_EQ(car()->transform().position(), rt.find_path("RestartPoint")->transform().position());
  EXPECT_EQ(car()->transform().rotation(), heading);
  EXPECT_EQ(car()->get<Rigidbody>()->velocity(), Vec3{});
  EXPECT_EQ(car()->get<Rigidbody>()->angular_velocity(), Vec3{});
}

// One frame after opening there is no car yet; two more bring it. It must appear at SpawnPoint,
// which shows that the early press was not remembered and applied later.
TEST_F(Driving, RestartBeforeTheCarArrivesDoesNothing) {
  open_map(1);
  frames(1);
  ASSERT_EQ(car(), nullptr);
  EXPECT_TRUE(tap("Canvas/RestartButton"));
  frames(2);
  ASSERT_NE(car(), nullptr);
  EXPECT_EQ(car()->transform().position(), rt.find_path("SpawnPoint")->transform().position());
}

// A map's build index is its number plus one, so map 1 is 2, and the menu is 1. The time scale is
// set to 0.5 to show that the load does not reset it.
TEST_F(Driving, TheMenuButtonLoadsTheMenuAndLeavesTheTimeScale) {
  open_map_with_car(1);
  rt.set_time_scale(0.5f);
  ASSERT_TRUE(tap("Canvas/MenuButton"));
  EXPECT_EQ(rt.active_scene().build_index(), 2) << "the load takes effect at the end of the frame";
  frames(1);
  EXPECT_EQ(rt.active_scene().build_index(), 1);
  EXPECT_EQ(rt.time_scale(), 0.5f);
}

TEST_F(Driving, TheCameraGoesOneSecondAfterTheMenuButton) {
  open_map_with_car(1);
  // Kept across the load, so that its delayed end can be seen.
  const Ref<SceneObject> camera = &manager().cameraprincipala->object();
  rt.keep_across_loads(*camera);
  ASSERT_TRUE(tap("Canvas/MenuButton"));
  // Brackets the one-second delay: the camera is alive at 0.9 s and gone by 1.1 s. The reference
  // turns false once its object is destroyed, so testing it is enough.
  seconds(0.9);
  EXPECT_TRUE(camera);
  seconds(0.2);
  EXPECT_FALSE(camera);
}

// No scene is loaded here, so nothing but the delayed removal can end the camera. It is checked at
// 1.9 s and again at 2.1 s.
TEST_F(Driving, TheOptionsQuitHasTheCameraGoTwoSecondsLater) {
  open_map_with_car(1);
  const Ref<SceneObject> camera = &manager().cameraprincipala->object();
  manager().Destoy_Camera();
  seconds(1.9);
  EXPECT_TRUE(camera);
  seconds(0.2);
  EXPECT_FALSE(camera);
}

// Compares the complete handler list, so a second binding on a button fails as well as a wrong
// one.
TEST_F(Driving, TheButtonsAreBoundToTheManager) {
  open_map(1);
  const std::pair<const char*, const char*> bound[] = {{"Canvas/MenuButton", "uihandle.Go_Menu"},
                                                       {"Canvas/RestartButton", "uihandle.Restart"},
                                                       {"Canvas/DayButton", "uihandle.SetDAY"},
                                                       {"Canvas/NightButton", "uihandle.SetNIGHT"}};
  for (const auto& [path, handler] : bound)
    EXPECT_EQ(rt.find_path(path)->get<Button>()->bound_handlers(), std::vector<std::string>{handler}) << path;
}

TEST_F(Driving, TheTuningServiceHidesTheSpeedometerAndTheMinimap) {
  open_map_with_car(1);
  manager().Activate_Vericu_Servive();
  EXPECT_FALSE(rt.find_path("Canvas/Speedometer")->active_self());
  EXPECT_FALSE(rt.find_path("Canvas/Minimap")->active_self());
}

// ---- The current mission ---------------------------------------------------------------------

class MissionRelay : public Driving {
 protected:
  // The mission and its container refer to each other: misiunea leads to the checkpoints and
  // misiunemama leads back to the start object. Three frames then let the new components start and
  // the car arrive before a test acts. The mission is not registered here, so a test can choose
  // whether there is a current one.
  void SetUp() override {
    open_map(1);
    uihandle& mgr = manager();
    lost = &rt.create_object("LostPanel", rt.find_path("Canvas"));
    lost->set_active(false);
    marker = &rt.create_object("Waypoint", rt.find_path("Canvas"));
    title = &rt.create_object("Title", rt.find_path("Canvas")).add<Text>();
    mgr.lostmisUI = lost;
    mgr.waypoint = marker;
    mgr.textmisiune = title;

    start = &rt.create_object("MissionStart");
    mission = &start->add<misiunescript>();
    mission->Gameneneger = rt.find_with_tag("meneger");
    mission->textstart = "Deliver the bales";
    SceneObject& container = rt.create_object("MissionPoints");
    points = &container.add<checpointsystem>();
    for (int k = 0; k < 3; ++k) points->checkpoints.emplace_back(&rt.create_object(fmt::format("c{}", k), &container));
    points->misiunemama = start;
    mission->misiunea = container;
    frames(3);
  }

  SceneObject* lost = nullptr;
  SceneObject* marker = nullptr;
  Text* title = nullptr;
  SceneObject* start = nullptr;
  misiunescript* mission = nullptr;
  checpointsystem* points = nullptr;
};

// Registering an object that has no mission clears the current one; keeping the earlier mission
// would let the buttons act on a place the player has left.
TEST_F(MissionRelay, ObjectsWithoutAMissionLeaveNoCurrentMission) {
  manager().getmision(*start);
  EXPECT_EQ(manager().misiunescript.get(), mission);
  manager().getmision(*lost);
  EXPECT_EQ(manager().misiunescript.get(), nullptr);
}

TEST_F(MissionRelay, TheStartButtonStartsTheCurrentMissionAndShowsItsTitle) {
  manager().getmision(*start);
  // Set beforehand to prove that starting a mission releases the trailer latch. Closing it leaves
  // a single space as the title, not an empty string.
  rt.prefs().set_int("onetime", 1);
  manager().Start_Mision();
  EXPECT_EQ(rt.prefs().get_int("onetime", -1), 0);
  EXPECT_EQ(title->text, "Deliver the bales");
  manager().CloseMisssion();
  EXPECT_EQ(title->text, " ");
}

TEST_F(MissionRelay, ATrailerHookAdvancesTheCheckpointsOncePerMission) {
  manager().getmision(*start);
  manager().Start_Mision();
  // Hidden by hand so that seeing it again proves the hook showed it. The first hook moves i from
  // 0 to 1 and stores "onetime" as 1; the second finds that value and changes neither the index
  // nor the marker.
  marker->set_active(false);
  manager().REmorcaafostprinsa();
  EXPECT_EQ(points->i, 1);
  EXPECT_TRUE(marker->active_self());
  EXPECT_EQ(rt.prefs().get_int("onetime"), 1);

  marker->set_active(false);
  manager().REmorcaafostprinsa();
  EXPECT_EQ(points->i, 1) << "latched until the next mission start";
  EXPECT_FALSE(marker->active_self());

  // Still latched on the next map until a mission starts.
  open_map(1);
  frames(1);
  EXPECT_EQ(rt.prefs().get_int("onetime"), 1);
}

// A hook that advances nothing neither shows the marker nor latches, so the mission's own
// trailer can still count once it is set up.
TEST_F(MissionRelay, AHookThatAdvancesNothingChangesNothing) {
  SceneObject& bare = rt.create_object("NotAContainer");
  const struct {
    const char* name;
    bool registered;
    SceneObject* container;
  } cases[] = {{"no current mission", false, nullptr},
               {"a mission without its container", true, nullptr},
               {"a container without checkpoints", true, &bare}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The key and the current mission outlive a row, so both are reset. Deleting the key, where
    // storing 0 would not do, lets has_key show whether the hook wrote anything.
    rt.prefs().delete_key("onetime");
    manager().misiunescript.reset();
    if (c.registered) manager().getmision(*start);
    mission->misiunea = c.container;
    marker->set_active(false);
    manager().REmorcaafostprinsa();
    EXPECT_FALSE(rt.prefs().has_key("onetime"));
    EXPECT_FALSE(marker->active_self());
  }
}

// The frame that sees the key at 1 shows the panel, hides the marker and sets the key back to 0.
// Because the signal is used up, the panel stays closed over the next three frames.
TEST_F(MissionRelay, ALostSignalIsHandledOnce) {
  manager().getmision(*start);
  manager().Start_Mision();
  ASSERT_TRUE(marker->active_self());
  rt.prefs().set_int("lostmis", 1);
  frames(1);
  EXPECT_TRUE(lost->active_self());
  EXPECT_FALSE(marker->active_self());
  EXPECT_EQ(rt.prefs().get_int("lostmis", -1), 0);

  lost->set_active(false);
  frames(3);
  EXPECT_FALSE(lost->active_self());
}

// The stored key and the Start_mis field have to change together in both directions.
TEST_F(MissionRelay, TheYesButtonsMirrorTheirKey) {
  manager().yes1();
  EXPECT_EQ(rt.prefs().get_int("yes"), 1);
  EXPECT_TRUE(manager().Start_mis);
  manager().yes0();
  EXPECT_EQ(rt.prefs().get_int("yes", -1), 0);
  EXPECT_FALSE(manager().Start_mis);
}

}  // namespace
}  // namespace driving_test

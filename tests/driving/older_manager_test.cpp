// The older driving-scene manager on a small test map of its own: the older spawner's car, a
// minimap, two terrains, day and night, one mission and every button the manager has.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>
#include <ostream>
#include <string_view>
#include <string>

#include "driving/spawncars.h"
#include "driving/testuimeneger.h"
#include "missions/misiunescript.h"
#include "platform/core/runtime.h"
#include "platform/minimap/minimap.h"
#include "platform/render/camera.h"
#include "platform/render/environment.h"
#include "platform/ui/bind.h"
#include "platform/ui/controls.h"
#include "platform/ui/widget.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/chase_camera.h"
#include "scenes/cars.h"
#include "scenes/catalog.h"

namespace {

using namespace platform;

// Builds a driving scene by hand around testuimeneger and checks what its start does with the
// stored keys and what its buttons change. build() creates and wires the objects, and open() also
// runs the first frame, in which the manager applies the keys. Tests therefore store keys before
// open() and tap buttons after it. Results are read back from the runtime's prefs, log and render
// settings and from the objects the fixture points to. The parameterized suites reuse the same
// scene for refused values and for the two buttons that leave it.
constexpr double kFrame = 0.02;

class OlderManager : public ::testing::Test {
 protected:
  OlderManager() { scenes::register_all(rt); }

  // Lays the map out in the open scene; its first frame has not run yet.
  void build() {
    SceneObject& cam = rt.create_object("Main Camera");
    cam.set_tag("MainCamera");
    camera = &cam.add<Camera>();
    // 700 here, and 80 and 5000 on the terrains below, are the scene's own distances. Later tests
    // expect exactly these when a key is absent or refused.
    camera->far_clip_plane = 700;
    chase = &cam.add<ChaseCamera>();
    minimap = &rt.create_object("Minimap").add<Minimap>();
    for (const char* name : {"TerrainA", "TerrainB"}) {
      Terrain& t = rt.create_object(name).add<Terrain>();
      t.detail_object_distance = 80;
      t.tree_distance = 5000;
      terrains.push_back(&t);
    }
    sun = &rt.create_object("Sun");

    // The older spawner wakes with its cars set, as in a scene.
    SceneObject& start = rt.create_object("StartPos");
    start.transform().set_position({0, 0, 10});
    SceneObject& holder = rt.create_object("Spawner");
    // Kept inactive while the fields are filled. Added to an active object, the spawner would wake
    // with no cars, start position or camera.
    holder.set_active(false);
    spawner = &holder.add<spawncars>();
    spawner->masina = {scenes::car_templates()[0], scenes::car_templates()[1]};
    spawner->startpos = start;
    spawner->camera = chase;
    // The spawner reads "index" and clones its car during this call, so the key must be stored
    // before build(). The car then already exists when the manager looks for a minimap target in
    // the first frame.
    holder.set_active(true);

    SceneObject& canvas = rt.create_object("Canvas");
    canvas.add<Canvas>();
    lost = &rt.create_object("LostPanel", &canvas);
    // Starts hidden so that the ShowLost button has something to change.
    lost->set_active(false);
    title = &rt.create_object("Title", &canvas).add<Text>();

    mission = &rt.create_object("Mission");
    container = &rt.create_object("Checkpoints", mission);
    mission->add<misiunescript>().misiunea = *container;

    SceneObject& m = rt.create_object("meneger");
    // Unlike the spawner, the manager is added to an active object and gets its fields afterwards.
    // That works because it applies them in the first frame, which has not run yet.
    manager = &m.add<testuimeneger>();
    manager->terain = {terrains[0], terrains[1]};
    manager->camera = *camera;
    manager->bl_Mini = *minimap;
    manager->lostmisUI = *lost;
    manager->RCC_Camera = *chase;
    manager->sp = *spawner;
    manager->textmisiune = *title;
    // The same chase camera fills both this field and RCC_Camera.
    manager->cameraprincipala = *chase;
    manager->day = day;
    manager->night = night;
    manager->light = *sun;

    // Makes a named button under the canvas. tap() finds it again by that name, so names must stay
    // unique there.
    auto b = [&](const char* name) -> Button& { return rt.create_object(name, &canvas).add<Button>(); };
    Button& day_button = b("Day");
    Button& night_button = b("Night");
    manager->daybuton = day_button.object();
    manager->nightbuton = night_button.object();
    // Two handlers share one click: a single tap has to change the sky and also swap which of the
    // two buttons is visible.
    UI_BIND(day_button.on_click, *manager, testuimeneger, SetDAY);
    UI_BIND(day_button.on_click, *manager, testuimeneger, SEtdaynightbuton);
    UI_BIND(night_button.on_click, *manager, testuimeneger, SetNIGHT);
    UI_BIND(night_button.on_click, *manager, testuimeneger, SEtdaynightbuton);
    UI_BIND(b("Reapply").on_click, *manager, testuimeneger, Start);
    UI_BIND(b("Focus").on_click, *manager, testuimeneger, SetCameraNormal);
    UI_BIND(b("ShowLost").on_click, *manager, testuimeneger, ActiateLostmisui);
    // std::ref keeps the bound argument a reference to the Mission object, where binding would
    // otherwise store a copy.
    UI_BIND(b("TakeMission").on_click, *manager, testuimeneger, getmision, std::ref(*mission));
    UI_BIND(b("CloseMission").on_click, *manager, testuimeneger, CloseMisssion);
    UI_BIND(b("RestartMission").on_click, *manager, testuimeneger, Restartmis);
    UI_BIND(b("Yes").on_click, *manager, testuimeneger, yes1);
    UI_BIND(b("No").on_click, *manager, testuimeneger, yes0);
    UI_BIND(b("Menu").on_click, *manager, testuimeneger, Menu);
    UI_BIND(b("Exit").on_click, *manager, testuimeneger, Exit);
    InputField& text = rt.create_object("MissionTitle", &canvas).add<InputField>();
    // No argument is fixed here, so the submitted text itself reaches the handler and ends up in
    // the title.
    UI_BIND(text.on_end_edit, *manager, testuimeneger, Textmisiounestart);
  }
  void open() {
    build();
    rt.step(kFrame);
  }
  // The name must be that of a button under the canvas, because the lookup result is used
  // directly.
  bool tap(const std::string& name) { return rt.find_path("Canvas/" + name)->get<Button>()->tap(); }
  MaterialRef sky() { return rt.service<RenderSettings>().skybox(); }

  // Objects behind the raw pointers below belong to this runtime. The pointers are null until
  // build() runs, and the tests that leave the scene read nothing but the runtime afterwards.
  Runtime rt;
  MaterialRef day = std::make_shared<Material>("Day");
  MaterialRef night = std::make_shared<Material>("Night");
  Camera* camera = nullptr;
  ChaseCamera* chase = nullptr;
  Minimap* minimap = nullptr;
  std::vector<Terrain*> terrains;
  SceneObject* sun = nullptr;
  spawncars* spawner = nullptr;
  SceneObject* lost = nullptr;
  Text* title = nullptr;
  SceneObject* mission = nullptr;
  SceneObject* container = nullptr;
  testuimeneger* manager = nullptr;
};

TEST_F(OlderManager, WithNothingStoredTheMapStartsInDayAtSixtyFramesAsTheSceneHasIt) {
  // Both flags are set beforehand so that the zeros expected below prove the start clears them.
  rt.prefs().set_int("lostmis", 1);
  rt.prefs().set_int("detach", 1);
  open();
  EXPECT_EQ(sky(), day);
  EXPECT_TRUE(sun->active_self());
  EXPECT_FALSE(rt.find_path("Canvas/Day")->active_self());
  EXPECT_TRUE(rt.find_path("Canvas/Night")->active_self());
  // The fallback of -1 tells a key written as 0 from one that was never written. The test stores
  // neither "sky" nor "restartmis", so a 0 shows that the start wrote it.
  EXPECT_EQ(rt.prefs().get_int("sky", -1), 0);
  EXPECT_EQ(rt.prefs().get_int("lostmis", -1), 0);
  EXPECT_EQ(rt.prefs().get_int("restartmis", -1), 0);
  EXPECT_EQ(rt.prefs().get_int("detach", -1), 0);
  EXPECT_EQ(camera->far_clip_plane, 700);
  for (const Terrain* t : terrains) {
    EXPECT_EQ(t->detail_object_distance, 80);
    EXPECT_EQ(t->tree_distance, 5000);
  }
  EXPECT_EQ(rt.target_frame_rate(), 60);
  // The default rate is applied without a log line; a stored rate, such as 90 in the next test, is
  // logged.
  EXPECT_FALSE(rt.log().has("60"));
  // The minimap follows the car the older spawner placed from "index".
  ASSERT_TRUE(spawner->masinadetrimis);
  EXPECT_EQ(spawner->masinadetrimis->name(), scenes::car_templates()[0]->name + "(Clone)");
  EXPECT_EQ(minimap->target(), &spawner->masinadetrimis->transform());
}

TEST_F(OlderManager, TheStoredKeysSetTheNightTheDistancesAndTheFrameRate) {
  // A value other than 0 or 1: it counts as night and is written back as 1.
  rt.prefs().set_int("sky", 3);
  rt.prefs().set_int("render", 250);
  rt.prefs().set_int("iarba", 30);
  rt.prefs().set_int("tree", 400);
  rt.prefs().set_int("fps", 90);
  rt.prefs().set_int("index", 1);
  open();
  EXPECT_EQ(sky(), night);
  EXPECT_FALSE(sun->active_self());
  EXPECT_TRUE(rt.find_path("Canvas/Day")->active_self());
  EXPECT_FALSE(rt.find_path("Canvas/Night")->active_self());
  EXPECT_EQ(rt.prefs().get_int("sky", -1), 1);
  EXPECT_EQ(camera->far_clip_plane, 250);
  for (const Terrain* t : terrains) {
    EXPECT_EQ(t->detail_object_distance, 30);
    EXPECT_EQ(t->tree_distance, 400);
  }
  EXPECT_EQ(rt.target_frame_rate(), 90);
  EXPECT_TRUE(rt.log().has(LogLevel::Info, "90"));
  EXPECT_EQ(minimap->target(), &spawner->masinadetrimis->transform());
  EXPECT_EQ(spawner->masinadetrimis->name(), scenes::car_templates()[1]->name + "(Clone)");
}

// One stored value the manager must refuse, with the error line it must log for it.
struct AbsurdCase {
  const char* key;
  int value;
  const char* line;
};

// GoogleTest finds this by argument lookup and prints a case as, for example, "fps -1" instead of
// raw bytes.
void PrintTo(const AbsurdCase& c, std::ostream* os) { *os << c.key << " " << c.value; }

class OlderManagerAbsurd : public OlderManager, public ::testing::WithParamInterface<AbsurdCase> {};

TEST_P(OlderManagerAbsurd, KeepsWhatTheSceneHasWithAnErrorLine) {
  const AbsurdCase& c = GetParam();
  // 45 differs from the default of 60, which makes a refused rate visible: with "fps" at -1 the
  // rate stays 45, while with "render" at -5 no rate is stored and the start sets 60.
  rt.set_target_frame_rate(45);
  rt.prefs().set_int(c.key, c.value);
  open();
  EXPECT_TRUE(rt.log().has(LogLevel::Error, c.line));
  EXPECT_EQ(camera->far_clip_plane, 700);
  for (const Terrain* t : terrains) {
    EXPECT_EQ(t->detail_object_distance, 80);
    EXPECT_EQ(t->tree_distance, 5000);
  }
  // string_view compares the characters; comparing the two const char pointers would compare
  // addresses.
  EXPECT_EQ(rt.target_frame_rate(), std::string_view(c.key) == "fps" ? 45 : 60);
}

// The distances are refused when negative, down to INT_MIN, while a rate is refused at INT_MAX as
// well. Index 7 is past the two cars the spawner holds, so no car is cloned and the minimap has
// nothing to follow.
INSTANTIATE_TEST_SUITE_P(
    Stored, OlderManagerAbsurd,
    ::testing::Values(AbsurdCase{"render", -5, "testuimeneger: \"render\" -5 is no distance"},
                      AbsurdCase{"iarba", INT_MIN, "testuimeneger: \"iarba\" -2147483648 is no distance"},
                      AbsurdCase{"tree", -1, "testuimeneger: \"tree\" -1 is no distance"},
                      AbsurdCase{"fps", -1, "testuimeneger: no frame rate of -1"},
                      AbsurdCase{"fps", INT_MAX, "testuimeneger: no frame rate of 2147483647"},
                      AbsurdCase{"index", 7, "testuimeneger: no spawned car for the minimap"}));

TEST_F(OlderManager, VeryLongStoredDistancesAreTaken) {
  rt.prefs().set_int("render", INT_MAX);
  rt.prefs().set_int("tree", INT_MAX);
  open();
  // A float cannot hold 2147483647 exactly and rounds it to 2147483648, so the expected value goes
  // through the same cast.
  EXPECT_EQ(camera->far_clip_plane, static_cast<float>(INT_MAX));
  EXPECT_EQ(terrains[0]->tree_distance, static_cast<float>(INT_MAX));
}

TEST_F(OlderManager, TheDayAndNightButtonsSwitchTheSkyAndSwapThemselves) {
  open();
  ASSERT_TRUE(tap("Night"));
  EXPECT_EQ(sky(), night);
  EXPECT_FALSE(sun->active_self());
  EXPECT_EQ(rt.prefs().get_int("sky", -1), 1);
  EXPECT_TRUE(rt.find_path("Canvas/Day")->active_self());
  EXPECT_FALSE(rt.find_path("Canvas/Night")->active_self());
  ASSERT_TRUE(tap("Day"));
  EXPECT_EQ(sky(), day);
  EXPECT_TRUE(sun->active_self());
  EXPECT_EQ(rt.prefs().get_int("sky", -1), 0);
  EXPECT_FALSE(rt.find_path("Canvas/Day")->active_self());
  EXPECT_TRUE(rt.find_path("Canvas/Night")->active_self());
}

TEST_F(OlderManager, MissionButtonsActOnlyOnTheMissionTakenThroughItsOwnHandler) {
  open();
  // Made active by hand, so that finding it inactive later can be put down to the manager or the
  // mission.
  container->set_active(true);
  // No mission yet: the buttons and the lost flag do nothing, and the flag waits.
  ASSERT_TRUE(tap("CloseMission"));
  EXPECT_TRUE(container->active_self());
  rt.prefs().set_int("lostmis", 1);
  // Several frames pass so that a flag consumed on any of them would be noticed.
  rt.run_frames(3, kFrame);
  EXPECT_EQ(rt.prefs().get_int("lostmis", -1), 1);
  EXPECT_TRUE(container->active_self());

  ASSERT_TRUE(tap("TakeMission"));
  EXPECT_EQ(manager->misiunescript.get(), mission->get<misiunescript>());
  // The flag stored earlier is still 1, so the first frame with a mission taken is enough to end
  // it.
  rt.step(kFrame);
  EXPECT_EQ(rt.prefs().get_int("lostmis", -1), 0) << "the mission ends as lost and clears the flag";
  EXPECT_FALSE(container->active_self());

  // Shown again, because the lost flag has just hidden it and CloseMission needs something to
  // hide.
  container->set_active(true);
  ASSERT_TRUE(tap("CloseMission"));
  EXPECT_FALSE(container->active_self());

  // Restart teleports the mission's car to its teleport point.
  SceneObject& to = rt.create_object("TeleportTo");
  to.transform().set_position({40, 0, 40});
  auto* m = mission->get<misiunescript>();
  m->teleportposition = to;
  // The car stands at the spawner's start, {0, 0, 10}, until the restart moves it to {40, 0, 40}.
  // No frame runs between the tap and the check, so the move happens within the tap.
  m->curentcar = spawner->masinadetrimis;
  ASSERT_TRUE(tap("RestartMission"));
  EXPECT_TRUE(near(spawner->masinadetrimis->transform().position(), {40, 0, 40}));
}

TEST_F(OlderManager, TheSmallButtonsDoWhatTheySay) {
  open();
  ASSERT_TRUE(tap("ShowLost"));
  EXPECT_TRUE(lost->active_self());
  ASSERT_TRUE(rt.find_path("Canvas/MissionTitle")->get<InputField>()->submit("Deliver the hay"));
  EXPECT_EQ(title->text, "Deliver the hay");
  ASSERT_TRUE(tap("Yes"));
  EXPECT_EQ(rt.prefs().get_int("yes", -1), 1);
  ASSERT_TRUE(tap("No"));
  EXPECT_EQ(rt.prefs().get_int("yes", -1), 0);
  // The auto-focus fits the chase camera to the spawned car.
  const float fit = ChaseCamera::fit_distance(*spawner->masinadetrimis->get<CarController>());
  // Pulled in to 1 so that the fitted distance must come from the focus. The wait adds 0.1
  // seconds, five frames, to the focus time so it can finish.
  chase->tps_distance = 1;
  ASSERT_TRUE(tap("Focus"));
  rt.run_seconds(ChaseCamera::kAutoFocusSeconds + 0.1, kFrame);
  EXPECT_NEAR(chase->tps_distance, fit, 1e-3);
  // A second start, from its control, applies the keys again.
  rt.prefs().set_int("render", 123);
  ASSERT_TRUE(tap("Reapply"));
  // The key takes effect inside the tap, without another frame.
  EXPECT_EQ(camera->far_clip_plane, 123);
}

class OlderManagerLeaving : public OlderManager, public ::testing::WithParamInterface<const char*> {};

TEST_P(OlderManagerLeaving, LeadsToTheIntro) {
  open();
  ASSERT_TRUE(tap(GetParam()));
  // The change of scene is looked for after a frame, not directly after the tap.
  rt.step(kFrame);
  EXPECT_EQ(rt.active_scene().build_index(), 0);
}

INSTANTIATE_TEST_SUITE_P(Buttons, OlderManagerLeaving, ::testing::Values("Menu", "Exit"));

}  // namespace

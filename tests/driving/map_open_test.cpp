// Opening a map: housekeeping, the signal flags and the stored view settings.
#include <optional>
#include <string>

#include "driving_rig.h"
#include "platform/render/camera.h"
#include "platform/render/environment.h"

namespace driving_test {
namespace {

// Checks what a manager does on the first frame after a map opens: applying stored view settings,
// clearing signal flags, tidying up assets and recording the scene. Preferences are written before
// open_map() and one frame is run, since the settings are applied then. The later tests open the
// numbered maps in turn, and finally a scene whose manager has no references, to show that steps
// lacking an object are skipped.
struct ViewCase {
  const char* name;
  std::optional<std::string> reflection;  // "ReflectionSwitch"
  std::optional<int> postprocess;
  std::optional<float> render, grass, tree;
  std::optional<int> framerate;
  bool reflection_on;
  bool post_on;
  float far_clip, grass_distance, tree_distance;
  int target_fps;  // the rate before the map opens is 45
};

void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }

class MapOpenView : public Driving, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(MapOpenView, AppliesTheStoredViewSettings) {
  const ViewCase& c = GetParam();
  PreferenceStore& p = rt.prefs();
  if (c.reflection) p.set_string("ReflectionSwitch", *c.reflection);
  if (c.postprocess) p.set_int("postprocess", *c.postprocess);
  if (c.render) p.set_float("RenderDistanceMUIPSliderValue", *c.render);
  if (c.grass) p.set_float("GrassDistanceMUIPSliderValue", *c.grass);
  if (c.tree) p.set_float("TreeDistanceMUIPSliderValue", *c.tree);
  if (c.framerate) p.set_int("framerate", *c.framerate);
  // A rate of 45 matches none of the rates the setting can choose, so finding it afterwards proves
  // that the rate was left alone.
  rt.set_target_frame_rate(45);
  open_map(3);
  frames(1);

  EXPECT_EQ(rt.find_path("ReflectionProbe")->active_self(), c.reflection_on);
  EXPECT_EQ(rt.find_first<PostProcessVolume>()->enabled(), c.post_on);
  EXPECT_FLOAT_EQ(manager().cam->far_clip_plane, c.far_clip);
  // Checked first, because the loop below would pass without testing anything if the list were
  // empty.
  ASSERT_EQ(manager().terain.size(), 2u);
  for (const auto& t : manager().terain) {
    EXPECT_FLOAT_EQ(t->detail_object_distance, c.grass_distance);
    EXPECT_FLOAT_EQ(t->tree_distance, c.tree_distance);
  }
  EXPECT_EQ(rt.target_frame_rate(), c.target_fps);
}

// Reflection needs the exact text "true", and post-processing needs exactly 1. A missing frame
// rate gives 30, 1 gives 60 and 2 gives 90, while 3 and -1 change nothing. Distances that are not
// stored fall back to 400, 40 and 300.
INSTANTIATE_TEST_SUITE_P(
    Keys, MapOpenView,
    ::testing::Values(
        ViewCase{"NothingStored", {}, {}, {}, {}, {}, {}, false, false, 400, 40, 300, 30},
        ViewCase{"EverythingStored", "true", 1, 250.0f, 55.0f, 700.0f, 1, true, true, 250, 55, 700, 60},
        ViewCase{"Ninety", {}, {}, {}, {}, {}, 2, false, false, 400, 40, 300, 90},
        ViewCase{"FramerateThreeKeepsTheRate", {}, {}, {}, {}, {}, 3, false, false, 400, 40, 300, 45},
        ViewCase{"FramerateMinusOneKeepsTheRate", {}, {}, {}, {}, {}, -1, false, false, 400, 40, 300, 45},
        ViewCase{"ReflectionFalse", "false", {}, {}, {}, {}, {}, false, false, 400, 40, 300, 30},
        ViewCase{"ReflectionEmpty", "", {}, {}, {}, {}, {}, false, false, 400, 40, 300, 30},
        ViewCase{"ReflectionOtherCase", "True", {}, {}, {}, {}, {}, false, false, 400, 40, 300, 30},
        ViewCase{"PostprocessTwoIsOff", {}, 2, {}, {}, {}, {}, false, false, 400, 40, 300, 30}),
    [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

TEST_F(Driving, ReflectionAlreadyOnStaysOnWhateverTheSwitchSays) {
  rt.prefs().set_string("ReflectionSwitch", "false");
  open_map(1);
  // Turned on before the manager's first frame. The switch can only turn the probe on, so a stored
  // "false" does not turn it off.
  rt.find_path("ReflectionProbe")->set_active(true);
  frames(1);
  EXPECT_TRUE(rt.find_path("ReflectionProbe")->active_self());
}

TEST_F(Driving, WithoutThePostProcessingRuleTheVolumeKeepsItsState) {
  open_map(1);
  // No key is stored, which would normally switch the volume off. With the rule disabled before
  // the first frame, the volume is not touched.
  manager().postproces = false;
  frames(1);
  EXPECT_TRUE(rt.find_first<PostProcessVolume>()->enabled());
}

TEST_F(Driving, OpeningClearsTheSignalFlagsAndTidiesUpBeforeTheCarArrives) {
  // These start at 1 so that a 0 afterwards shows they were written; the -1 default below rules
  // out a missing key.
  for (const char* key : {"lostmis", "restartmis", "detach", "yes"}) rt.prefs().set_int(key, 1);
  rt.prefs().set_int("onetime", 1);
  rt.prefs().set_int("sky", 1);
  open_map(2);
  frames(1);
  for (const char* key : {"lostmis", "restartmis", "detach", "yes"}) EXPECT_EQ(rt.prefs().get_int(key, -1), 0) << key;
  // Latched until a mission starts; applied only by its own button.
  EXPECT_EQ(rt.prefs().get_int("onetime"), 1);
  EXPECT_EQ(rt.prefs().get_int("sky"), 1);
  // An exact list, so collecting must come before unloading and happen once. The car is still
  // absent after this single frame, which places the tidying before its arrival.
  EXPECT_EQ(rt.service<AssetHousekeeping>().calls(), (std::vector<std::string>{"collect", "unload"}));
  EXPECT_EQ(car(), nullptr);
  EXPECT_EQ(manager().scena->build_index(), 3);
  EXPECT_EQ(manager().scena->name(), "Map2");
}

TEST_F(Driving, EveryMapHasItsBuildNumberNameAndControls) {
  for (int map = 1; map <= scene_build::kMapCount; ++map) {
    SCOPED_TRACE(map);
    open_map(map);
    // The car is not there after the first frame, so three are run before it is looked up. The
    // maps are opened one after another in the same runtime, so this also covers going from one
    // map to the next.
    frames(3);
    EXPECT_EQ(rt.active_scene().build_index(), map + 1);
    EXPECT_EQ(rt.active_scene().name(), "Map" + std::to_string(map));
    for (const char* path : {"Canvas/MenuButton", "Canvas/RestartButton", "Canvas/DayButton", "Canvas/NightButton"})
      EXPECT_NE(rt.find_path(path)->get<Button>(), nullptr) << path;
    EXPECT_NE(rt.find_with_tag("SunLight"), nullptr);
    EXPECT_TRUE(manager().postproces);
    EXPECT_EQ(cars().carreferences.size(), static_cast<std::size_t>(scenes::kCarCount));
    ASSERT_NE(car(), nullptr);
    EXPECT_EQ(car()->name(), "Tico(Clone)");
    EXPECT_TRUE(controller()->grounded()) << "the car rides on the map's ground";
  }
}

// A manager with none of its editor references: every step that needs one is skipped.
TEST_F(Driving, ABareManagerSkipsWhatItLacks) {
  rt.register_scene(7, "Bare", [](Runtime& r) {
    SceneObject& m = r.create_object("meneger");
    m.set_tag("meneger");
    m.add<uihandle>().postproces = true;
  });
  // An empty menu scene is enough for Go_Menu() to have something to load at the end.
  rt.register_scene(1, "Menu", [](Runtime&) {});
  rt.open_scene_now(7);
  frames(1);
  uihandle& mgr = manager();
  SceneObject& stray = rt.create_object("Stray");
  // The stray object has no Rigidbody, so Restart() below meets a car it cannot stop, as well as
  // having no restart point.
  mgr.ReciveCar(stray);
  EXPECT_TRUE(rt.log().has("carloaded"));
  EXPECT_EQ(mgr.masinapr.get(), &stray);
  mgr.Restart();
  mgr.SetDAY();
  mgr.SetNIGHT();
  EXPECT_EQ(rt.prefs().get_int("sky"), 1);
  mgr.SEtdaynightbuton();
  mgr.Start_Mision();
  mgr.CloseMisssion();
  mgr.Restartmis();
  mgr.REmorcaafostprinsa();
  mgr.Activate_Vericu_Servive();
  mgr.Textmisiounestart("ignored");
  mgr.ActiateLostmisui();
  mgr.getmision(stray);
  mgr.Destoy_Camera();
  // Set after getmision() was given an object without a mission. The loss is therefore left
  // pending at 1, where a current mission would have had it cleared.
  rt.prefs().set_int("lostmis", 1);
  frames(1);
  EXPECT_EQ(rt.prefs().get_int("lostmis"), 1) << "no mission to hand the loss to";
  EXPECT_EQ(rt.prefs().get_int("onetime"), 0);
  mgr.Go_Menu();
  frames(1);
  EXPECT_EQ(rt.active_scene().build_index(), 1);
}

}  // namespace
}  // namespace driving_test

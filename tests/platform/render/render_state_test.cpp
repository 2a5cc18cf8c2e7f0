/*
 * Checks the state that render components and services store and report, without drawing anything.
 * Components are added to objects of a fresh Runtime and services are fetched from it, so nothing
 * carries over between tests. Within a test the order of calls often matters: a material is
 * changed through one renderer and read through another, quality levels are applied in sequence,
 * and one scene is opened after another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/render/animator.h"
#include "platform/render/environment.h"
#include "platform/render/light.h"
#include "platform/render/renderer.h"

namespace platform {
namespace {

TEST(Material, IsSharedByEveryRendererAndCloneThatUsesIt) {
  Runtime rt;
  MaterialRef paint = make_material("paint", Color::red());
  // The lambda captures the handle, not a copy of the material, so each instance made from the
  // template points to the same paint.
  auto tpl = make_template("car", [paint](SceneObject& root) { root.add<Renderer>().set_material(paint); });
  SceneObject& a = rt.instantiate(tpl);
  SceneObject& b = rt.instantiate(tpl);
  a.get<Renderer>()->material()->color = Color::blue();
  a.get<Renderer>()->material()->set_float("_Metallic", 0.7f);
  EXPECT_EQ(b.get<Renderer>()->material()->color, Color::blue());
  EXPECT_FLOAT_EQ(b.get<Renderer>()->material()->get_float("_Metallic"), 0.7f);
  EXPECT_EQ(paint->color, Color::blue());
  // A swap changes one renderer only.
  b.get<Renderer>()->set_material(make_material("flame"));
  EXPECT_EQ(b.get<Renderer>()->material()->name, "flame");
  EXPECT_EQ(a.get<Renderer>()->material(), paint);
}

TEST(Material, NamedFloatsReadZeroUntilSet) {
  Material m("body");
  // A missing float reads as 0, so only has_float can tell an unset value from a stored zero.
  EXPECT_FALSE(m.has_float("_Glossiness"));
  EXPECT_EQ(m.get_float("_Glossiness"), 0.0f);
  m.set_float("_Glossiness", 0.25f);
  m.set_float("_Glossiness", 0.5f);
  EXPECT_TRUE(m.has_float("_Glossiness"));
  EXPECT_EQ(m.get_float("_Glossiness"), 0.5f);
  EXPECT_FALSE(m.has_float("_Metallic"));
}

TEST(Renderer, BoundsFollowPositionScaleAndTurn) {
  Runtime rt;
  auto& o = rt.create_object("crate");
  auto& r = o.add<Renderer>();
  // The pairs are centre and extents, and extents are half sizes: this crate is 2 wide, 1 high and
  // 4 long.
  r.local_bounds = {{0, 0.5f, 0}, {1, 0.5f, 2}};
  o.transform().set_position({10, 0, 0});
  EXPECT_EQ(r.bounds(), (Bounds{{10, 0.5f, 0}, {1, 0.5f, 2}}));
  o.transform().set_local_scale({2, 2, 2});
  // The scale also moves the local centre: 0.5 * 2 = 1 in y, while x stays at the object's 10.
  EXPECT_TRUE(near(r.bounds().center, {10, 1, 0}));
  EXPECT_TRUE(near(r.bounds().extents, {2, 1, 4}));
  o.transform().set_local_scale({1, 1, 1});
  o.transform().set_euler_angles({0, 90, 0});  // long side now along x
  // The box stays aligned to the world axes, so the quarter turn swaps the x and z extents. The
  // tolerance absorbs rounding in the rotation.
  EXPECT_TRUE(near(r.bounds().extents, {2, 0.5f, 1}, 1e-5f));
}

TEST(SpriteRenderer, BoundsAreTheSpriteSizeTimesTheScale) {
  Runtime rt;
  auto& o = rt.create_object("background");
  auto& s = o.add<SpriteRenderer>();
  s.size = {4, 3};
  o.transform().set_local_scale({2, 1, 1});
  // A sprite's size is its full size, not half of it: 4 * 2 = 8 wide and 3 * 1 = 3 high, with no
  // depth.
  EXPECT_TRUE(near(s.bounds().size(), {8, 3, 0}));
}

TEST(ParticleSystem, PlaysWhenEnabledStopsAndPlaysAgain) {
  Runtime rt;
  auto& o = rt.create_object("exhaust");
  auto& quiet = o.add<ParticleSystem>();
  EXPECT_TRUE(quiet.is_playing());  // play on awake, as the engine does
  quiet.stop();
  EXPECT_FALSE(quiet.is_playing());
  quiet.play();
  EXPECT_TRUE(quiet.is_playing());
  o.set_active(false);
  EXPECT_FALSE(quiet.is_playing());
  auto& manual = rt.create_object("smoke");
  // The object is made inactive before the component is added. On an active object the system
  // would start during add, before play_on_awake could be cleared.
  manual.set_active(false);
  auto& ps = manual.add<ParticleSystem>();
  ps.play_on_awake = false;
  manual.set_active(true);
  EXPECT_FALSE(ps.is_playing());
  EXPECT_EQ(ps.play_count(), 0);
}

TEST(Light, IntensityColourAndSwitch) {
  Runtime rt;
  auto& sun = rt.create_object("sun");
  auto& l = sun.add<Light>();
  l.intensity = 0.41f;
  l.color = Color(1, 0.9f, 0.8f);
  EXPECT_TRUE(l.is_lit());
  // Switching the object off changes what is_lit reports but leaves the light's own settings
  // alone.
  sun.set_active(false);
  EXPECT_FALSE(l.is_lit());
  EXPECT_EQ(l.intensity, 0.41f);
}

// One step of a sequence: the "after" fields give the state expected once this index has been
// requested, whether or not it was accepted.
struct LevelCase {
  int index;
  bool accepted;
  int level_after;
  ShadowQuality shadows_after;
  const char* name_after;
};

TEST(QualitySettings, LevelsByIndexWithNamesAndShadows) {
  Runtime rt;
  QualitySettings& q = rt.service<QualitySettings>();
  EXPECT_EQ(q.level_count(), 6);
  EXPECT_EQ(q.names(), (std::vector<std::string>{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"}));
  EXPECT_EQ(q.level(), 2);
  // The rows share one service, so their order matters. Valid indexes run from 0 to 5. The refused
  // 6 and -1 must leave level 4 from the row before them, along with its shadows and name.
  for (const LevelCase& c : {LevelCase{0, true, 0, ShadowQuality::Disable, "Very Low"},
                             LevelCase{4, true, 4, ShadowQuality::All, "Very High"},
                             LevelCase{6, false, 4, ShadowQuality::All, "Very High"},
                             LevelCase{-1, false, 4, ShadowQuality::All, "Very High"},
                             LevelCase{2, true, 2, ShadowQuality::HardOnly, "Medium"}}) {
    EXPECT_EQ(q.set_level(c.index, true), c.accepted) << c.index;
    EXPECT_EQ(q.level(), c.level_after) << c.index;
    EXPECT_EQ(q.shadows(), c.shadows_after) << c.index;
    EXPECT_EQ(q.level_name(), c.name_after) << c.index;
  }
  // Only the accepted requests count: 0, 4 and 2.
  EXPECT_EQ(q.level_changes(), 3);
  EXPECT_TRUE(q.last_applied_expensive());
  EXPECT_TRUE(rt.log().contains("Quality level 6 out of range"));
}

TEST(QualitySettings, ShadowCodes) {
  Runtime rt;
  QualitySettings& q = rt.service<QualitySettings>();
  EXPECT_TRUE(q.set_shadows(0));
  EXPECT_EQ(q.shadows(), ShadowQuality::Disable);
  EXPECT_TRUE(q.set_shadows(1));
  EXPECT_EQ(q.shadows(), ShadowQuality::HardOnly);
  EXPECT_TRUE(q.set_shadows(2));
  EXPECT_EQ(q.shadows(), ShadowQuality::All);
  // 3 is the first code past the known ones. It is refused, and the All set by code 2 stays.
  EXPECT_FALSE(q.set_shadows(3));
  EXPECT_EQ(q.shadows(), ShadowQuality::All);
}

TEST(RenderSettings, EachSceneBringsItsOwnSky) {
  Runtime rt;
  MaterialRef day = make_material("day");
  rt.register_scene(1, "Map", [day](Runtime& r) { r.service<RenderSettings>().set_skybox(day); });
  // This scene sets no sky, so opening it shows whether the previous one is cleared.
  rt.register_scene(2, "Menu", [](Runtime&) {});
  rt.open_scene_now(1);
  EXPECT_EQ(rt.service<RenderSettings>().skybox(), day);
  MaterialRef night = make_material("night");
  // Replaces the sky while scene 1 is open, so the later null check covers a sky set at run time
  // as well as one set by a scene's builder.
  rt.service<RenderSettings>().set_skybox(night);
  EXPECT_EQ(rt.service<RenderSettings>().skybox(), night);
  rt.open_scene_now(2);
  EXPECT_EQ(rt.service<RenderSettings>().skybox(), nullptr);
}

TEST(AssetHousekeeping, CountsCallsInOrder) {
  Runtime rt;
  AssetHousekeeping& h = rt.service<AssetHousekeeping>();
  h.collect_garbage();
  h.unload_unused_assets();
  EXPECT_EQ(h.collect_count(), 1);
  EXPECT_EQ(h.unload_count(), 1);
  // The two counters cannot show which call came first, so the shared list is compared too.
  EXPECT_EQ(h.calls(), (std::vector<std::string>{"collect", "unload"}));
}

TEST(Terrain, AndPostProcessVolumeAreRecordedState) {
  Runtime rt;
  auto& t = rt.create_object("terrain").add<Terrain>();
  t.detail_object_distance = 40;
  t.tree_distance = 300;
  EXPECT_EQ(t.detail_object_distance, 40);
  auto& post = rt.create_object("post").add<PostProcessVolume>();
  post.set_enabled(false);
  // The object is still active here, so disabling the component alone must be enough to make this
  // false.
  EXPECT_FALSE(post.is_active_and_enabled());
}

TEST(Animator, FloatAndBoolParametersReadBack) {
  Runtime rt;
  auto& a = rt.create_object("driver").add<Animator>();
  EXPECT_FALSE(a.get_bool("idlee"));
  EXPECT_EQ(a.get_float("viraj"), 0.0f);
  a.set_bool("idlee", true);
  a.set_float("viraj", -0.5f);
  a.set_float("virajneg", 0.5f);
  // A second write replaces the first. "virajneg" must keep its own value although its name begins
  // with the same letters.
  a.set_float("viraj", 0.25f);
  EXPECT_TRUE(a.get_bool("idlee"));
  EXPECT_EQ(a.get_float("viraj"), 0.25f);
  EXPECT_EQ(a.get_float("virajneg"), 0.5f);
  EXPECT_TRUE(a.has_float("viraj"));
  // Floats and bools are looked up separately, so a name set as a float does not exist as a bool.
  EXPECT_FALSE(a.has_bool("viraj"));
}

}  // namespace
}  // namespace platform

/*
 * Start applies the stored sky, clears the mission flags, points the minimap at the spawned car
 * and then applies the distance and frame-rate preferences. From then on on_update polls the
 * lost-mission preference and passes a loss to the mission that getmision stored last. The mission
 * buttons go through that same reference, so they do nothing until getmision has found a mission.
 * Choices and flags live in the preferences, which is how they pass from one method, or one map,
 * to the next.
 */
#include "driving/testuimeneger.h"

#include <string>

#include <fmt/format.h>

#include "common/names.h"
#include "driving/spawncars.h"
#include "missions/misiunescript.h"
#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/minimap/minimap.h"
#include "platform/render/camera.h"
#include "platform/render/environment.h"
#include "platform/ui/controls.h"
#include "platform/vehicle/chase_camera.h"

using namespace platform;

namespace {
constexpr int kDefaultFps = 60;
// A stored rate past this is no phone's: the loop would crawl or stall.
constexpr int kMaxFps = 1000;
}  // namespace

// ---- Scene start -------------------------------------------------------------------------------

void testuimeneger::Start() {
  SEtdaynightbuton();

  PreferenceStore& prefs = rt().prefs();
  // Preferences outlast a scene, so these are cleared here: a lostmis of 1 left by an earlier map
  // would make on_update report a loss as soon as a mission is set.
  prefs.set_int(pref::lostmis, 0);
  prefs.set_int(pref::restartmis, 0);
  prefs.set_int(pref::detach, 0);

  // The older spawner placed its car when it woke, before this start.
  const spawncars* spawner = sp.get();
  SceneObject* car = spawner != nullptr ? spawner->masinadetrimis.get() : nullptr;
  if (Minimap* mini = bl_Mini.get(); mini != nullptr && car != nullptr)
    mini->set_target(&car->transform());
  else
    rt().log().error(mini == nullptr ? "testuimeneger: no minimap" : "testuimeneger: no spawned car for the minimap");

  // 0 keeps what the scene has; a distance below 0 is no distance and keeps it too.
  const auto distance = [&](std::string_view key) -> int {
    // A missing key reads as 0, so unset and 0 both mean no change; grass at 0 therefore cannot
    // switch it off from here.
    const int v = prefs.get_int(key, 0);
    if (v >= 0) return v;
    rt().log().error(fmt::format("testuimeneger: \"{}\" {} is no distance", key, v));
    return 0;
  };
  if (const int render = distance(pref::render); render != 0)
    if (Camera* c = camera.get()) c->far_clip_plane = static_cast<float>(render);
  if (const int grass = distance(pref::iarba); grass != 0)
    for (const auto& t : terain)
      if (Terrain* terrain = t.get()) terrain->detail_object_distance = static_cast<float>(grass);
  if (const int trees = distance(pref::tree); trees != 0)
    for (const auto& t : terain)
      if (Terrain* terrain = t.get()) terrain->tree_distance = static_cast<float>(trees);

  // Only 0 falls back to 60. A stored 5000 goes to Settargetfps, is refused there, and the rate
  // already in force stays.
  if (const int fps = prefs.get_int(pref::fps, 0); fps != 0)
    Settargetfps(fps);
  else
    rt().set_target_frame_rate(kDefaultFps);
}

void testuimeneger::Settargetfps(int fps) {
  if (fps < 1 || fps > kMaxFps) {
    rt().log().error(fmt::format("testuimeneger: no frame rate of {}", fps));
    return;
  }
  rt().set_target_frame_rate(fps);
  rt().log().info(fmt::format("{}", fps));
}

// ---- Every frame -------------------------------------------------------------------------------

void testuimeneger::on_update() {
  if (rt().prefs().get_int(pref::lostmis, 0) != 1) return;
  // The mission clears the flag; without one the flag waits for the next frame's look.
  if (::misiunescript* mission = misiunescript.get()) mission->ActivateLostpanel();
}

// ---- Day and night -----------------------------------------------------------------------------

void testuimeneger::SEtdaynightbuton() {
  // Any nonzero sky counts as night, and SetDAY or SetNIGHT below writes it back as 0 or 1: a
  // stored 5 becomes 1.
  const bool is_night = rt().prefs().get_int(pref::sky, 0) != 0;
  // One of the two buttons shows at a time, the one for the sky not in use; SetDAY and SetNIGHT
  // leave both as they are.
  if (SceneObject* b = daybuton.get()) b->set_active(is_night);
  if (SceneObject* b = nightbuton.get()) b->set_active(!is_night);
  if (is_night)
    SetNIGHT();
  else
    SetDAY();
}

void testuimeneger::SetDAY() {
  rt().service<RenderSettings>().set_skybox(day);
  if (SceneObject* sun = light.get()) sun->set_active(true);
  rt().prefs().set_int(pref::sky, 0);
}

void testuimeneger::SetNIGHT() {
  if (SceneObject* sun = light.get()) sun->set_active(false);
  rt().prefs().set_int(pref::sky, 1);
  rt().service<RenderSettings>().set_skybox(night);
}

// ---- Missions and the camera -------------------------------------------------------------------

void testuimeneger::SetCameraNormal() {
  if (ChaseCamera* c = RCC_Camera.get()) start_routine(c->AutoFocus());
}

void testuimeneger::ActiateLostmisui() {
  if (SceneObject* panel = lostmisUI.get()) panel->set_active(true);
}

void testuimeneger::Textmisiounestart(std::string_view text) {
  if (Text* label = textmisiune.get()) label->text = std::string(text);
}

// Replaces the current mission even when the object has no misiunescript: the reference is then
// empty, and the mission buttons and on_update's relay do nothing.
void testuimeneger::getmision(SceneObject& misiune) { misiunescript = misiune.get<::misiunescript>(); }

void testuimeneger::CloseMisssion() {
  if (::misiunescript* mission = misiunescript.get()) mission->SetNormal();
}

void testuimeneger::Restartmis() {
  if (::misiunescript* mission = misiunescript.get()) mission->Teleport();
}

void testuimeneger::yes1() { rt().prefs().set_int(pref::yes, 1); }
void testuimeneger::yes0() { rt().prefs().set_int(pref::yes, 0); }

// ---- Leaving -----------------------------------------------------------------------------------

// Both lead to the intro, which opens the menu again.
void testuimeneger::Menu() { rt().load_scene(scene_build::kIntro); }
void testuimeneger::Exit() { rt().load_scene(scene_build::kIntro); }

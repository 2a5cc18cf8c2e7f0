/*
 * on_start cleans up, clears the mission preferences and applies the stored view settings; the car
 * arrives through ReciveCar, which keeps it for Restart and hands it to the minimap, camera, HUD
 * and scene manager. getmision likewise stores the mission that the mission buttons, the trailer
 * hook and on_update's loss check work on, and until it is set they do nothing. scena, recorded at
 * the start, decides how SetDAY and SetNIGHT treat the sun. Scene references are tested before
 * use, so a map may leave some unset.
 */
#include "driving/uihandle.h"

#include <string>

#include "common/names.h"
#include "customisation/RCC_CustomizerExample.h"
#include "driving/emptyui.h"
#include "missions/checpointsystem.h"
#include "missions/misiunescript.h"
#include "platform/core/runtime.h"
#include "platform/minimap/minimap.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/environment.h"
#include "platform/render/light.h"
#include "platform/ui/controls.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/scene_manager.h"

using namespace platform;

namespace {

constexpr float kFirstMapDayIntensity = 1.2f;
constexpr float kFirstMapNightIntensity = 0.41f;
constexpr double kGoMenuCameraDelay = 1.0;
constexpr double kQuitCameraDelay = 2.0;

}  // namespace

// ---- Scene open ------------------------------------------------------------------------------

void uihandle::on_start() {
  const Scene& active = rt().active_scene();
  // is_first_map reads this and answers false while it is empty, so it is filled before anything
  // else runs here.
  scena.emplace(active.build_index(), active.name());

  // Whatever the previous scene left in memory goes before the car streams in.
  auto& housekeeping = rt().service<AssetHousekeeping>();
  housekeeping.collect_garbage();
  housekeeping.unload_unused_assets();

  PreferenceStore& prefs = rt().prefs();
  // These flags outlast the scene in the preferences; a lostmis still at 1 would be taken as a new
  // loss by on_update.
  prefs.set_int(pref::lostmis, 0);
  prefs.set_int("restartmis", 0);
  prefs.set_int(pref::detach, 0);
  prefs.set_int("yes", 0);

  // Only ever switched on here: any other value keeps the scene's own state.
  if (SceneObject* r = reflextion.get(); r != nullptr && prefs.get_string(pref::ReflectionSwitch) == "true")
    r->set_active(true);

  // With postproces off the volume keeps its scene state; otherwise 1 enables it and any other
  // value, a missing key included, disables it.
  if (postproces)
    if (PostProcessVolume* p = post.get()) p->set_enabled(prefs.get_int("postprocess", 0) == 1);

  if (Camera* c = cam.get()) c->far_clip_plane = prefs.get_float(pref::RenderDistanceMUIPSliderValue, 400.0f);

  // The defaults 40 and 300 stand in for missing keys. A stored 0 is applied as 0, unlike in
  // testuimeneger, where 0 keeps the scene's distance.
  const float grass = prefs.get_float(pref::GrassDistanceMUIPSliderValue, 40.0f);
  const float trees = prefs.get_float(pref::TreeDistanceMUIPSliderValue, 300.0f);
  for (const auto& t : terain) {
    if (Terrain* terrain = t.get()) {
      terrain->detail_object_distance = grass;
      terrain->tree_distance = trees;
    }
  }

  Setup_Framerate();
}

void uihandle::Setup_Framerate() {
  // The preference holds a choice, not a rate: 2 gives 90 frames a second, while 60 matches no
  // case. A missing key counts as 0 and gives 30.
  switch (rt().prefs().get_int(pref::framerate, 0)) {
    case 0: rt().set_target_frame_rate(30); break;
    case 1: rt().set_target_frame_rate(60); break;
    case 2: rt().set_target_frame_rate(90); break;
    default: break;  // an unknown choice keeps whatever rate is set
  }
}

// ---- Every frame -----------------------------------------------------------------------------

void uihandle::on_update() {
  if (rt().prefs().get_int(pref::lostmis, 0) != 1) return;
  ::misiunescript* mission = misiunescript.get();
  if (mission == nullptr) return;
  // The mission clears the flag itself, so one loss is handled once.
  mission->ActivateLostpanel();
  if (SceneObject* w = waypoint.get()) w->set_active(false);
}

// ---- The player car --------------------------------------------------------------------------

void uihandle::ReciveCar(SceneObject& masina) {
  masinapr = masina;
  // Null when the object has no CarController: the scene manager and chase camera are then handed
  // null, while the minimap and HUD still get the object.
  CarController* car = masina.get<CarController>();
  // A direct hand-over; the scene manager's own registration follows at the end of the frame.
  if (VehicleSceneManager* m = RCC_SceneManager.get()) m->active_player_vehicle = car;
  if (Minimap* mini = bl_Mini.get()) mini->set_target(&masina.transform());
  rt().log().info("carloaded");
  if (::emptyui* hud = entersist.get()) hud->GetCar(masina);
  if (ChaseCamera* camera = RCC_Camera.get()) camera->set_target(car);
  SetCameraNormal();
}

void uihandle::SetCameraNormal() {
  if (ChaseCamera* camera = RCC_Camera.get()) start_routine(camera->AutoFocus());
}

void uihandle::Restart() {
  SceneObject* car = masinapr.get();
  SceneObject* point = restartpozition.get();
  if (car == nullptr || point == nullptr) return;
  car->transform().set_position(point->transform().position());  // the heading stays
  if (Rigidbody* rb = car->get<Rigidbody>()) {
    // Moving the transform does not stop the body; without these two calls the car would leave the
    // restart point with its old speed and spin.
    rb->set_angular_velocity({});
    rb->set_velocity({});
  }
}

// ---- Missions --------------------------------------------------------------------------------

void uihandle::getmision(SceneObject& misiune) { misiunescript = misiune.get<::misiunescript>(); }

void uihandle::Textmisiounestart(std::string_view text) {
  if (Text* label = textmisiune.get()) label->text = std::string(text);
}

void uihandle::ActiateLostmisui() {
  if (SceneObject* panel = lostmisUI.get()) panel->set_active(true);
}

void uihandle::REmorcaafostprinsa() {
  PreferenceStore& prefs = rt().prefs();
  // The first hook finds 0 and ends by storing 1; a second one reads that 1 and stops here.
  if (prefs.get_int(pref::onetime, 0) != 0) return;  // hooked already since the last mission start
  ::misiunescript* mission = misiunescript.get();
  if (mission == nullptr) return;
  SceneObject* container = mission->misiunea.get();
  checpointsystem* points = container != nullptr ? container->get<checpointsystem>() : nullptr;
  // Nothing advanced: the marker stays as it is and a later hook may still count.
  if (points == nullptr) return;
  points->Activatepoint();
  if (SceneObject* w = waypoint.get()) w->set_active(true);
  prefs.set_int(pref::onetime, 1);
}

void uihandle::Start_Mision() {
  if (::misiunescript* mission = misiunescript.get()) mission->StartM();
}

void uihandle::CloseMisssion() {
  if (::misiunescript* mission = misiunescript.get()) mission->SetNormal();
}

void uihandle::Restartmis() {
  if (::misiunescript* mission = misiunescript.get()) mission->Teleport();
}

void uihandle::yes1() {
  rt().prefs().set_int("yes", 1);
  Start_mis = true;
}

void uihandle::yes0() {
  Start_mis = false;
  rt().prefs().set_int("yes", 0);
}

// ---- Tuning service and leaving the map ------------------------------------------------------

void uihandle::Activate_Vericu_Servive() {
  if (SceneObject* s = vitevometru.get()) s->set_active(false);
  if (SceneObject* m = minimap.get()) m->set_active(false);
  if (::RCC_CustomizerExample* panel = cust.get()) panel->SetCustomizationMode(true);
}

void uihandle::Go_Menu() {
  rt().load_scene(scene_build::kMenu);
  // The delay counts from this call, so the camera's object remains for 1 s after the menu load is
  // requested. Destoy_Camera loads nothing itself and allows 2 s.
  if (ChaseCamera* camera = cameraprincipala.get()) rt().destroy(camera->object(), kGoMenuCameraDelay);
}

void uihandle::Destoy_Camera() {
  if (ChaseCamera* camera = cameraprincipala.get()) rt().destroy(camera->object(), kQuitCameraDelay);
}

// ---- Day and night ---------------------------------------------------------------------------

bool uihandle::is_first_map() const { return scena && scena->build_index() == scene_build::kFirstMap; }

void uihandle::SetDAY() {
  // An unset material leaves the scene with no sky, not the one shown before.
  rt().service<RenderSettings>().set_skybox(day);
  if (SceneObject* sun = light.get()) {
    // On the first map the light object is not switched and just its intensity changes, 1.2 by day
    // against 0.41 by night; on other maps the object itself goes on or off.
    if (is_first_map()) {
      if (Light* l = sun->get<Light>()) l->intensity = kFirstMapDayIntensity;
    } else {
      sun->set_active(true);
    }
  }
  rt().prefs().set_int("sky", 0);
}

void uihandle::SetNIGHT() {
  if (SceneObject* sun = light.get()) {
    if (is_first_map()) {
      if (Light* l = sun->get<Light>()) l->intensity = kFirstMapNightIntensity;
    } else {
      sun->set_active(false);
    }
  }
  rt().prefs().set_int("sky", 1);
  rt().service<RenderSettings>().set_skybox(night);
}

void uihandle::SEtdaynightbuton() {
  // Any nonzero sky means night and is stored back as 1; a missing key reads as 0, so day is the
  // default.
  if (rt().prefs().get_int("sky", 0) != 0)
    SetNIGHT();
  else
    SetDAY();
}

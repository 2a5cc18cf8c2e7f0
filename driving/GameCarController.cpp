/*
 * Adds the game's steps around the base controller's own setup, enable and disable. The steps
 * don't call each other; they meet only in the preferences and in the fields they set for the
 * base.
 */
#include "driving/GameCarController.h"

#include "common/names.h"
#include "driving/uihandle.h"
#include "platform/core/object.h"
#include "platform/core/runtime.h"

using namespace platform;

void GameCarController::before_package_setup() {
  const PreferenceStore& prefs = rt().prefs();
  // 0 means the player never chose a steering speed.
  if (!prefs.has_key(pref::steerSpeed)) return;
  const float v = prefs.get_float(pref::steerSpeed, 0.0f);
  if (v != 0.0f) steering_sensitivity = v;
}

void GameCarController::before_package_enable() {
  if (rt().active_scene().build_index() == scene_build::kMenu) {
    // Garage previews stand still with the engine off.
    fuel_input = 0.0f;
    engine_running = false;
    can_control = false;
    return;
  }
  SceneObject* meneger = rt().find_with_tag(tag::meneger);
  // Without a tagged object, or without a uihandle on it, the car is still enabled but handed to
  // nobody.
  if (meneger == nullptr) return;
  if (uihandle* manager = meneger->get<uihandle>()) manager->ReciveCar(object());
}

void GameCarController::after_package_disable() {
  PreferenceStore& prefs = rt().prefs();
  const Vec3 p = transform().position();
  // Map 1 uses the bare keys and map 3 the ones ending in 3; with any other number, or the 0 read
  // when none is stored, no position is written.
  const int map = prefs.get_int(pref::harta, 0);
  if (map == 1) {
    prefs.set_float("X", p.x);
    prefs.set_float("Y", p.y);
    prefs.set_float("Z", p.z);
  }
  if (map == 3) {
    prefs.set_float("X3", p.x);
    prefs.set_float("Y3", p.y);
    prefs.set_float("Z3", p.z);
  }
}

/*
 * Picks a random background, works out the build index of the chosen map and starts a routine that
 * loads it while filling a bar. on_wake has to run before LoadScene, which compares the date it
 * took with a stored day.
 */
#include "frontend/loadinscreen.h"

#include "common/names.h"
#include "platform/core/runtime.h"
#include "platform/math/mathf.h"

using namespace platform;

namespace {
// Progress is divided by this, so 0.45 shows as a half-full bar and 0.9 or more as a full one.
constexpr float kLoadedProgress = 0.9f;
}  // namespace

void loadinscreen::on_wake() { dateCurrent = rt().today(); }

void loadinscreen::LoadScene() {
  PreferenceStore& prefs = rt().prefs();
  if (!loadingimagines.empty()) {
    const int r = rt().random_range(0, static_cast<int>(loadingimagines.size()));
    if (Image* background = loadinscreenimage.get()) background->sprite = loadingimagines[static_cast<std::size_t>(r)];
  }
  // A missing key reads 1 in the test but 0 in the second read, so it selects of_map(0); a stored
  // 0 keeps sceneToLoad.
  if (prefs.get_int(pref::harta, 1) != 0) sceneToLoad = scene_build::of_map(prefs.get_int(pref::harta, 0));
  start_routine(LoadAsyncScene(sceneToLoad));
  prefs.set_int(pref::ads, add_saturated(prefs.get_int(pref::ads, 0), 1));
  if (prefs.get_int(pref::firstreward, 0) != 0 && dateCurrent.day == prefs.get_int(pref::RwrdDAy, 0)) return;
  prefs.set_int(pref::notStarted, 1);
}

Routine loadinscreen::LoadAsyncScene(int build_index) {
  const auto op = rt().load_scene_async(build_index);
  if (SceneObject* panel = screenloader.get()) panel->set_active(true);
  if (op->refused()) {
    // No such scene: the runtime has said so; give the menu back to the player.
    if (SceneObject* panel = screenloader.get()) panel->set_active(false);
    co_return;
  }
  while (!op->is_done()) {
    if (Image* bar = progressBar.get()) bar->set_fill_amount(clamp01(op->progress() / kLoadedProgress));
    co_await next_frame();
  }
}

void loadinscreen::Loadtransfagarasan() { rt().load_scene(scene_build::kDirectMap); }

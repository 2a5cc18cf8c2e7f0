/*
 * Fills the tuning record and the vehicle lists before it registers any scene builder, so the
 * shared data is in place ahead of every scene.
 */
#include "scenes/catalog.h"

#include "common/names.h"
#include "customisation/CarTuningRecord.h"
#include "platform/core/runtime.h"
#include "scenes/customisation.h"
#include "scenes/map_scene.h"
#include "scenes/scenes.h"

namespace scenes {

void register_all(platform::Runtime& rt) {
  install_tuning_record(rt);
  fill_vehicle_lists(rt);
  rt.register_scene(scene_build::kIntro, "Intro", build_intro);
  rt.register_scene(scene_build::kMenu, "Menu", build_menu);
  register_maps(rt);
}

}  // namespace scenes

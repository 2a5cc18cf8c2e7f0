// Builds 2..6, the map scenes "Map1".."Map5": the shared skeleton, then each subsystem's part.
#include <string>

#include "common/names.h"
#include "platform/core/runtime.h"
#include "platform/ui/widget.h"
#include "scenes/ads_scenes.h"
#include "scenes/customisation.h"
#include "scenes/map_missions.h"
#include "scenes/map_scene.h"
#include "scenes/scene_util.h"

using namespace platform;

namespace scenes {

// Fills one local MapScene and hands it by reference from part to part. The driving part needs
// meneger, canvas and world already set, and fills in manager, camera and vehicles for the later
// calls.
void build_map(Runtime& rt, int map) {
  MapScene scene;
  scene.rt = &rt;
  scene.map = map;
  scene.build_index = scene_build::of_map(map);
  scene.meneger = &object(rt, "meneger");
  scene.meneger->set_tag(tag::meneger);
  scene.canvas = &object(rt, "Canvas");
  scene.canvas->add<Canvas>();
  scene.world = &object(rt, "World");
  add_map_driving(scene);
  add_map_walker(scene);
  add_map_drive_options(scene);
  // Adds nothing, without an error, while manager or camera is still null.
  add_map_missions(scene);
  add_map_ads(scene);
  add_map_customisation(scene);
  add_map_environment(scene);
}

void register_maps(Runtime& rt) {
  // Captures map by value, since the loop variable is gone when a scene loads.
  for (int map = 1; map <= scene_build::kMapCount; ++map)
    rt.register_scene(scene_build::of_map(map), "Map" + std::to_string(map), [map](Runtime& r) { build_map(r, map); });
}

}  // namespace scenes

#pragma once
// The map scenes (builds 2..6, "Map1".."Map5") are put together by each subsystem in turn,
// like the menu scene; this is what they share. build_map makes the skeleton below, then
// calls each subsystem's add_map_<subsystem>(MapScene&), the driving scene's first.
//
// What the driving part leaves for the others:
//   meneger    tagged "meneger", carries uihandle; the colour pickers go here too
//   manager    set its mission references (waypoint, lostmisUI, textmisiune) and those of
//              the other subsystems' components that it reaches
//   canvas     the map's screen; controls of other subsystems go under it
//   camera     the main camera object (Camera, ChaseCamera), tagged "MainCamera"
//   world      the ground, terrains and map furniture; missions and triggers go here
//   vehicle_controls  the on-screen drive controls' object, which the HUD shows only while
//              driving; put the mobile drive buttons under it
namespace platform {
class Runtime;
class SceneObject;
class VehicleSceneManager;
}  // namespace platform

class uihandle;

namespace scenes {

struct MapScene {
  platform::Runtime* rt = nullptr;
  int map = 0;          // 1..5, as "harta" names it
  int build_index = 0;  // map + 1
  platform::SceneObject* meneger = nullptr;
  uihandle* manager = nullptr;
  platform::SceneObject* canvas = nullptr;
  platform::SceneObject* camera = nullptr;
  platform::SceneObject* world = nullptr;
  platform::VehicleSceneManager* vehicles = nullptr;
  platform::SceneObject* vehicle_controls = nullptr;
};

// Builds map `map` (1..5) into the scene being loaded.
void build_map(platform::Runtime& rt, int map);
// Registers the five map scenes with their build numbers and names.
void register_maps(platform::Runtime& rt);

// The driving scene's part: the manager, the car spawner, cameras, minimap, sun and sky,
// terrains, restart point and the map's own buttons.
void add_map_driving(MapScene& map);
// Walking: the walk/drive HUD and the two walkers; needs the driving part.
void add_map_walker(MapScene& map);
// The drive options handler, its controls and the touch buttons; needs the walking part.
void add_map_drive_options(MapScene& map);
// The environment: traffic and its density, the sky and sun choice, the car radio.
void add_map_environment(MapScene& map);

}  // namespace scenes

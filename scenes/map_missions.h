#pragma once
// The missions' part of the map scenes.
namespace scenes {

struct MapScene;

// Places the map's missions: start triggers, checkpoints, the marker on the main camera, and
// their panels and buttons on the canvas, bound to the driving-scene manager.
void add_map_missions(MapScene& map);

}  // namespace scenes

// The driving part of every map: the manager on "meneger", the car spawner, the chase camera,
// the vehicle scene manager, the minimap, the sun and skies, the terrains, the restart point,
// the speedometer and the map's own buttons.
#include <string>
#include <vector>

#include <fmt/format.h>

#include "common/names.h"
#include "driving/GameVehicleSceneManager.h"
#include "driving/spawner.h"
#include "driving/uihandle.h"
#include "platform/assets/streamed.h"
#include "platform/minimap/minimap.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/environment.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/dashboard.h"
#include "scenes/cars.h"
#include "scenes/map_scene.h"
#include "scenes/scene_util.h"

using namespace platform;

namespace scenes {

namespace {

// A terrain of square ground tiles; one huge box would cost the ground rays their precision.
struct TerrainTile {
  Vec3 centre;  // top surface centre
  int tiles_x;
  int tiles_z;
};

constexpr float kTile = 100.0f;  // metres

struct MapLayout {
  Vec3 spawn;
  float spawn_yaw;  // degrees
  Vec3 restart;
  std::vector<TerrainTile> terrains;
  float sun_intensity;
  Color day_sky;
  Color night_sky;
};

const Color kNight{0.02f, 0.03f, 0.08f, 1};

// Maps 1..5.
const MapLayout& layout(int map) {
  static const std::vector<MapLayout> layouts = {
      {{0, 0.45f, 0}, 0, {0, 0.45f, -20}, {{{0, 0, 0}, 4, 4}, {{0, 0, 400}, 4, 4}}, 1.2f, Color{0.5f, 0.7f, 1.0f, 1},
       kNight},
      {{10, 0.45f, 5}, 90, {10, 0.45f, -15}, {{{0, 0, 0}, 4, 4}}, 1.0f, Color{0.6f, 0.75f, 0.95f, 1}, kNight},
      {{-20, 0.45f, 0}, 180, {-20, 0.45f, 30}, {{{0, 0, 0}, 4, 4}, {{400, 0, 0}, 4, 4}}, 1.0f,
       Color{0.7f, 0.8f, 0.9f, 1}, kNight},
      {{0, 0.45f, 40}, 270, {15, 0.45f, 40}, {{{0, 0, 0}, 6, 6}}, 1.0f, Color{0.55f, 0.7f, 0.9f, 1}, kNight},
      {{5, 0.45f, -5}, 0, {5, 0.45f, -30}, {{{0, 0, 0}, 4, 3}, {{0, 0, 300}, 4, 3}}, 1.0f, Color{0.8f, 0.7f, 0.6f, 1},
       kNight},
  };
  return layouts[static_cast<std::size_t>(map - 1)];
}

}  // namespace

void add_map_driving(MapScene& map) {
  Runtime& rt = *map.rt;
  const MapLayout& l = layout(map.map);

  // Ground: the terrains carry the colliders the cars ride on.
  std::vector<Ref<Terrain>> terrains;
  for (std::size_t i = 0; i < l.terrains.size(); ++i) {
    const TerrainTile& t = l.terrains[i];
    SceneObject& terrain = placed(rt, fmt::format("Terrain{}", i + 1), t.centre, map.world);
    terrains.emplace_back(terrain.add<Terrain>());
    for (int x = 0; x < t.tiles_x; ++x)
      for (int z = 0; z < t.tiles_z; ++z) {
        const Vec3 at{(static_cast<float>(x) - static_cast<float>(t.tiles_x) * 0.5f + 0.5f) * kTile, -0.5f,
                      (static_cast<float>(z) - static_cast<float>(t.tiles_z) * 0.5f + 0.5f) * kTile};
        placed(rt, "Ground", t.centre + at, &terrain).add<BoxCollider>(Vec3{kTile, 1, kTile});
      }
  }

  // Sky and sun. The scene opens with the day sky; only the day/night buttons change it.
  const MaterialRef day = make_material(fmt::format("Map{}Day", map.map), l.day_sky);
  const MaterialRef night = make_material(fmt::format("Map{}Night", map.map), l.night_sky);
  rt.service<RenderSettings>().set_skybox(day);
  SceneObject& sun = object(rt, "Sun");
  sun.set_tag(tag::SunLight);
  sun.transform().set_euler_angles({50, -30, 0});
  sun.add<Light>().intensity = l.sun_intensity;

  // Off until the stored reflection switch turns it on.
  SceneObject& reflection = object(rt, "ReflectionProbe", nullptr, false);
  PostProcessVolume& post = object(rt, "PostProcess").add<PostProcessVolume>();

  // The main camera follows the player car.
  SceneObject& camera = placed(rt, "MainCamera", l.spawn + Vec3{0, 2, -6});
  camera.set_tag(tag::MainCamera);
  Camera& main_camera = camera.add<Camera>();
  ChaseCamera& chase = camera.add<ChaseCamera>();
  map.camera = &camera;

  SceneObject& minimap_camera = placed(rt, "MinimapCamera", l.spawn + Vec3{0, 150, 0});
  Camera& top = minimap_camera.add<Camera>();
  top.orthographic = true;
  top.orthographic_size = 60;
  Minimap& mini = minimap_camera.add<Minimap>();

  SceneObject& restart_point = placed(rt, "RestartPoint", l.restart);
  SceneObject& spawn_point = placed(rt, "SpawnPoint", l.spawn, nullptr, l.spawn_yaw);

  // The screen.
  Text& loading = object(rt, "LoadingLabel", map.canvas, false).add<Text>();
  loading.text = "Loading...";
  SceneObject& speedometer = object(rt, "Speedometer", map.canvas);
  speedometer.add<Dashboard>();
  SceneObject& minimap_screen = object(rt, "Minimap", map.canvas);
  minimap_screen.add<Image>();

  // The vehicle scene manager knows the chase camera before any car arrives.
  auto& vehicles = object(rt, "VehicleSceneManager").add<GameVehicleSceneManager>();
  vehicles.active_player_camera = chase;
  vehicles.active_player_dashboard = speedometer.get<Dashboard>();
  map.vehicles = &vehicles;

  auto& manager = map.meneger->add<uihandle>();
  manager.terain = terrains;
  manager.cam = main_camera;
  manager.post = post;
  manager.bl_Mini = mini;
  manager.RCC_Camera = chase;
  manager.RCC_SceneManager = vehicles;
  manager.postproces = true;
  manager.reflextion = reflection;
  manager.restartpozition = restart_point;
  manager.cameraprincipala = chase;
  manager.day = day;
  manager.night = night;
  manager.light = sun;
  manager.vitevometru = speedometer;
  manager.minimap = minimap_screen;
  map.manager = &manager;

  UI_BIND(button(rt, "MenuButton", *map.canvas).on_click, manager, uihandle, Go_Menu);
  UI_BIND(button(rt, "RestartButton", *map.canvas).on_click, manager, uihandle, Restart);
  UI_BIND(button(rt, "DayButton", *map.canvas).on_click, manager, uihandle, SetDAY);
  UI_BIND(button(rt, "NightButton", *map.canvas).on_click, manager, uihandle, SetNIGHT);
  // Brings back the day or night the player chose last, which the map does not apply itself.
  UI_BIND(button(rt, "SkyButton", *map.canvas).on_click, manager, uihandle, SEtdaynightbuton);

  // One streamed model per catalogue car, in catalogue order.
  auto& loader = rt.service<AssetLoader>();
  auto& cars = object(rt, "Spawner").add<spawner>();
  const auto& templates = car_templates();
  for (int i = 0; i < static_cast<int>(templates.size()); ++i) {
    loader.add_template(car_address(i), templates[static_cast<std::size_t>(i)]);
    cars.carreferences.push_back(TemplateAsset{car_address(i)});
  }
  cars.spawnpoint = spawn_point;
  cars.loadinglabel = loading.object();
}

}  // namespace scenes

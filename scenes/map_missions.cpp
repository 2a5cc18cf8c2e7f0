// The missions of each map: M1 (plain) and M2 (trailer) on map 1, one plain mission on each of
// maps 2..5. Per mission:
//   World/Missions/<M>/Start                 the start trigger with its misiunescript
//   World/Missions/<M>/Checkpoints/c0..      the checkpoints, in order
//   World/Missions/<M>/TeleportPoint, BackPoint (and TrailerPoint for a trailer mission)
//   Canvas/Missions/<M>/Offer/Start, No      takes the mission, or declines it
//   Canvas/Missions/<M>/Close, Restart       shown while it runs
//   Canvas/Missions/<M>/Win/Reward, Win/Ok   the end checkpoint's panel
// A trailer mission's trailer is placed at its start, at the scene's root: Remorca(Clone), with
// Load/Balot1..3. Fall zones: World/Missions/<F>. Hidden cars: World/HiddenCars/<CarSaveName>,
// with Canvas/FoundCar (Text, Ok).
// Shared by a map's missions: Canvas/MissionTitle, Canvas/Waypoint (Icon, Distance) with the
// marker on the main camera, and Canvas/LostPanel (Ok).
#include "scenes/map_missions.h"

#include <string>
#include <string_view>
#include <vector>

#include "common/names.h"
#include "driving/uihandle.h"
#include "missions/GameTrailer.h"
#include "missions/WAIPOINT.h"
#include "missions/balotscript.h"
#include "missions/cardscript.h"
#include "missions/checpointriger.h"
#include "missions/checpointsystem.h"
#include "missions/fallfrommisiune.h"
#include "missions/misiunescript.h"
#include "missions/oprirelumina.h"
#include "platform/core/runtime.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderer.h"
#include "platform/ui/bind.h"
#include "platform/ui/controls.h"
#include "platform/ui/sprite.h"
#include "platform/vehicle/trailer.h"
#include "scenes/game_data.h"
#include "scenes/map_scene.h"
#include "scenes/scene_util.h"

using namespace platform;

namespace scenes {

namespace {

constexpr float kTriggerHeight = 4.0f;
const Vec3 kStartSize{8, kTriggerHeight, 8};
const Vec3 kCheckpointSize{10, kTriggerHeight, 10};
const Vec3 kMarkerOffset{0, 1.5f, 0};  // aim above the ground, where the gate would be

struct Pose {
  Vec3 at;
  float yaw = 0;  // degrees
};

struct MissionLayout {
  const char* name;
  const char* title;
  Vec3 start;
  Pose teleport_to;
  Pose back_to;
  std::vector<Vec3> checkpoints;
  int reward;
  bool teleport;
  bool canrestart;
  bool trailer;
  Pose trailer_at{};
};

// Trigger centres sit 1 m up, so the 4 m volumes reach from below the ground to above a bus.
const std::vector<MissionLayout>& missions_of(int map) {
  static const std::vector<std::vector<MissionLayout>> all = {
      {
          {"M1", "Drive through the checkpoints", {0, 1, 40}, {{0, 0.45f, 45}, 0}, {{0, 0.45f, 30}, 0},
           {{0, 1, 120}, {60, 1, 260}}, 10, false, true, false},
          {"M2", "Tow the trailer to the farm", {-40, 1, 30}, {{-40, 0.45f, 40}, 0}, {{-40, 0.45f, 15}, 0},
           {{-40, 1, 62}, {-120, 1, 250}, {-150, 1, 450}}, 15, true, true, true, {{-40, 0.45f, 70}, 0}},
      },
      {{"M1", "Drive through the checkpoints", {50, 1, 5}, {{55, 0.45f, 5}, 90}, {{40, 0.45f, 5}, 90},
        {{120, 1, 5}, {150, 1, 100}, {60, 1, 170}}, 10, false, true, false}},
      {{"M1", "Drive through the checkpoints", {-20, 1, -40}, {{-20, 0.45f, -45}, 180}, {{-20, 0.45f, -30}, 180},
        {{-20, 1, -130}, {100, 1, -150}}, 10, false, true, false}},
      {{"M1", "Drive through the checkpoints", {-40, 1, 40}, {{-45, 0.45f, 40}, 270}, {{-30, 0.45f, 40}, 270},
        {{-140, 1, 40}, {-200, 1, 150}, {-100, 1, 250}}, 10, false, true, false}},
      {{"M1", "Drive through the checkpoints", {5, 1, 35}, {{5, 0.45f, 40}, 0}, {{5, 0.45f, 25}, 0},
        {{5, 1, 120}, {-60, 1, 260}}, 10, false, true, false}},
  };
  static const std::vector<MissionLayout> none;
  return map >= 1 && map <= static_cast<int>(all.size()) ? all[static_cast<std::size_t>(map - 1)] : none;
}

// A drop beside M2's road, west of the way to its second checkpoint: driving in loses M2.
struct FallZone {
  const char* name;
  Vec3 at;
  Vec3 size;
  const char* mission;  // the mission it loses
};

std::vector<FallZone> fall_zones_of(int map) {
  if (map == 1) return {{"F", {-150, 1, 150}, {30, kTriggerHeight, 30}, "M2"}};
  return {};
}

// A car hidden on a map, found by driving into it.
struct HiddenCar {
  const char* CarSaveName;
  const char* shown_name;
  Vec3 at;
};

std::vector<HiddenCar> hidden_cars_of(int map) {
  if (map == 1) return {{"Hiddencar", "Hidden Car", {120, 1, -150}}};
  return {};
}

// The sparkle left where a hidden car stood.
TemplateRef found_effect() {
  static const TemplateRef tpl = make_template("FoundSparkles", [](SceneObject& root) { root.add<ParticleSystem>(); });
  return tpl;
}

SceneObject& placed(Runtime& rt, std::string_view name, SceneObject& parent, Pose p) {
  return scenes::placed(rt, name, p.at, &parent, p.yaw);
}

// A button that closes the panel it sits on, as the editor's SetActive(false) entry does.
void closes(Button& b, SceneObject& panel) { UI_BIND(b.on_click, panel, SceneObject, set_active, false); }

// The mission trailer: a hitch, legs, the marker circle and the load volume with three bales.
// Its colliders carry "Player", so only the car passes a checkpoint.
TemplateRef trailer_template() {
  static const TemplateRef tpl = make_template("Remorca", [](SceneObject& root) {
    Runtime& rt = root.runtime();
    GameTrailer& trailer = root.add<GameTrailer>();
    trailer.remorcamisiune = true;
    SceneObject& hitch = object(rt, "AttachPoint", &root);
    hitch.set_tag(tag::Player);
    hitch.transform().set_local_position({0, 0.5f, 3});
    hitch.add<SphereCollider>(0.4f).is_trigger = true;
    hitch.add<TrailerConnector>();
    trailer.attach_point = hitch;
    SceneObject& legs = object(rt, "Legs", &root);
    legs.transform().set_local_position({0, 0.3f, 2.2f});
    trailer.legs = legs;
    SceneObject& circle = object(rt, "Circle", &root);
    circle.transform().set_local_position({0, 0.05f, 0});
    trailer.oprirelumina = circle.add<oprirelumina>();
    SceneObject& load = object(rt, "Load", &root);
    load.set_tag(tag::inremorca);
    load.transform().set_local_position({0, 1.2f, 0});
    load.add<BoxCollider>(Vec3{2.2f, 1.4f, 4.5f}).is_trigger = true;
    for (int k = 1; k <= 3; ++k) {
      SceneObject& bale = object(rt, "Balot" + std::to_string(k), &load);
      bale.transform().set_local_position({0, 0, -1.5f + 1.5f * static_cast<float>(k - 1)});
      bale.add<Rigidbody>().is_kinematic = true;
      bale.set_tag(tag::Player);
      bale.add<BoxCollider>(Vec3{1.2f, 0.8f, 1.2f});
      bale.add<balotscript>();
    }
  });
  return tpl;
}

struct Shared {
  SceneObject* group_world = nullptr;
  SceneObject* group_ui = nullptr;
  SceneObject* waypoint = nullptr;
  Text* title = nullptr;
};

misiunescript& add_mission(MapScene& map, const Shared& shared, const MissionLayout& layout) {
  Runtime& rt = *map.rt;
  SceneObject& root = object(rt, layout.name, shared.group_world);
  SceneObject& ui = object(rt, layout.name, shared.group_ui);

  SceneObject& offer = object(rt, "Offer", &ui);
  label(rt, "Text", offer, layout.title);
  Button& start_button = button(rt, "Start", offer);
  UI_BIND(start_button.on_click, *map.manager, uihandle, yes1);
  UI_BIND(start_button.on_click, *map.manager, uihandle, Start_Mision);
  closes(start_button, offer);
  Button& decline = button(rt, "No", offer);
  UI_BIND(decline.on_click, *map.manager, uihandle, yes0);
  closes(decline, offer);
  SceneObject& close = object(rt, "Close", &ui, false);
  UI_BIND(close.add<Button>().on_click, *map.manager, uihandle, CloseMisssion);
  SceneObject& restart = object(rt, "Restart", &ui, false);
  UI_BIND(restart.add<Button>().on_click, *map.manager, uihandle, Restartmis);
  SceneObject& win = object(rt, "Win", &ui, false);
  label(rt, "Reward", win, "");
  closes(button(rt, "Ok", win), win);

  SceneObject& start = placed(rt, "Start", root, {layout.start});
  start.add<BoxCollider>(kStartSize).is_trigger = true;
  SceneObject& teleport_to = placed(rt, "TeleportPoint", root, layout.teleport_to);
  SceneObject& back_to = placed(rt, "BackPoint", root, layout.back_to);

  SceneObject& container = object(rt, "Checkpoints", &root);
  checpointsystem& list = container.add<checpointsystem>();
  list.misiunemama = start;
  list.waipoint = shared.waypoint;
  const std::size_t n = layout.checkpoints.size();
  for (std::size_t k = 0; k < n; ++k) {
    SceneObject& point = placed(rt, "c" + std::to_string(k), container, {layout.checkpoints[k]});
    point.add<BoxCollider>(kCheckpointSize).is_trigger = true;
    checpointriger& rig = point.add<checpointriger>();
    // A trailer mission's first checkpoint is at the trailer: the hook takes it from there.
    rig.urmeazaremorca = layout.trailer && k == 0;
    if (k + 1 == n) {
      rig.isEndcheckpoint = true;
      rig.reward = layout.reward;
      rig.winpanel = win;
      rig.areremorca = layout.trailer;
    }
    list.checkpoints.emplace_back(point);
  }

  misiunescript& mis = start.add<misiunescript>();
  mis.misiunea = container;
  mis.camera = map.camera;
  mis.waipoint = shared.waypoint;
  mis.askpermisionUI = offer;
  mis.areremorca = layout.trailer;
  if (layout.trailer) {
    mis.remorca = trailer_template();
    mis.pozitieremorca = placed(rt, "TrailerPoint", root, layout.trailer_at);
  }
  mis.Gameneneger = map.meneger;
  mis.textstart = layout.title;
  mis.closemisiunbutton = close;
  mis.teleportposition = teleport_to;
  mis.teleport = layout.teleport;
  mis.canrestart = layout.canrestart;
  mis.retartmisbuton = restart;
  mis.backpos = back_to;
  return mis;
}

}  // namespace

void add_map_missions(MapScene& map) {
  const std::vector<MissionLayout>& layouts = missions_of(map.map);
  if (layouts.empty() || map.manager == nullptr || map.camera == nullptr) return;
  Runtime& rt = *map.rt;

  Shared shared;
  shared.group_world = &object(rt, "Missions", map.world);
  shared.group_ui = &object(rt, "Missions", map.canvas);
  shared.title = &label(rt, "MissionTitle", *map.canvas, "");
  shared.waypoint = &object(rt, "Waypoint", map.canvas);
  Image& icon = object(rt, "Icon", shared.waypoint).add<Image>();
  icon.sprite = make_sprite("waypoint");
  icon.size = {64, 64};
  Text& distance = label(rt, "Distance", *shared.waypoint, "");
  SceneObject& lost = object(rt, "LostPanel", map.canvas, false);
  label(rt, "Text", lost, "Mission failed");
  closes(button(rt, "Ok", lost), lost);

  WAIPOINT& marker = map.camera->add<WAIPOINT>();
  marker.img = icon;
  marker.meter = distance;
  marker.offset = kMarkerOffset;

  uihandle& manager = *map.manager;
  manager.waypoint = shared.waypoint;
  manager.lostmisUI = lost;
  manager.textmisiune = *shared.title;

  std::vector<misiunescript*> placed_missions;
  for (const MissionLayout& layout : layouts) placed_missions.push_back(&add_mission(map, shared, layout));
  // Each mission hides every start object of the map while it runs, its own among them.
  for (misiunescript* mis : placed_missions)
    for (misiunescript* other : placed_missions) mis->misiuni.emplace_back(other->object());

  for (const FallZone& zone : fall_zones_of(map.map)) {
    SceneObject& f = placed(rt, zone.name, *shared.group_world, {zone.at});
    f.add<BoxCollider>(zone.size).is_trigger = true;
    fallfrommisiune& fall = f.add<fallfrommisiune>();
    for (std::size_t k = 0; k < layouts.size(); ++k) {
      if (std::string_view(layouts[k].name) != zone.mission) continue;
      fall.misiune = placed_missions[k]->object();
      fall.startmistextui = placed_missions[k]->askpermisionUI;
    }
  }

  const std::vector<HiddenCar> hidden = hidden_cars_of(map.map);
  if (hidden.empty()) return;
  SceneObject& found = object(rt, "FoundCar", map.canvas, false);
  Text& message = label(rt, "Text", found);
  closes(button(rt, "Ok", found), found);
  SceneObject& group = object(rt, "HiddenCars", map.world);
  for (const HiddenCar& h : hidden) {
    SceneObject& spot = placed(rt, h.CarSaveName, group, {h.at});
    spot.add<BoxCollider>(Vec3{3, kTriggerHeight, 5}).is_trigger = true;
    object(rt, "Model", &spot).add<Renderer>();
    cardscript& pickup = spot.add<cardscript>();
    pickup.masina = message;
    pickup.numemasina = h.CarSaveName;
    pickup.numeafisat = h.shown_name;
    pickup.particle = found_effect();
    pickup.uipanel = found;
    pickup.gameData = game_data(rt);
  }
}

}  // namespace scenes

/*
 * Lets mission tests run without loading a map scene. Constructing a Rig builds the shared objects
 * in its Runtime; add_mission() then adds a mission's objects and fills in the references between
 * them, and link_starts() joins several missions once all are added. A test starts a mission
 * itself and moves time on with frames(), seconds() or pass(). The pointers in Rig and Mission
 * refer to objects and components created through the Runtime and do not own them.
 */
#pragma once
// A small map for the mission tests: the driving-scene manager with its title, lost panel and
// marker root, the main camera with the marker, a car, and missions built to order.
#include <memory>
#include <string>
#include <vector>

#include "driving/uihandle.h"
#include "missions/WAIPOINT.h"
#include "missions/checpointriger.h"
#include "missions/checpointsystem.h"
#include "missions/misiunescript.h"
#include "platform/core/runtime.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/ui/controls.h"
#include "platform/ui/widget.h"

namespace missions_test {

using namespace platform;

// Seconds per frame, so frames(50) and seconds(1) cover the same time.
inline constexpr double kFrame = 0.02;

// Handles to one mission's objects, so that tests need no path lookups.
struct Mission {
  std::string name;
  SceneObject* start = nullptr;  // carries the mission and its trigger
  misiunescript* mis = nullptr;
  SceneObject* container = nullptr;
  checpointsystem* list = nullptr;
  // Runs parallel to rigs and to the list's checkpoints: entry k of each belongs to the object "c"
  // + k, which lets one index serve all three.
  std::vector<SceneObject*> points;
  std::vector<checpointriger*> rigs;
  SceneObject* offer = nullptr;
  SceneObject* close = nullptr;
  SceneObject* restart = nullptr;
  SceneObject* win = nullptr;
  SceneObject* teleport_to = nullptr;
  SceneObject* back_to = nullptr;

  int index() const { return list->i; }
  // Indices of the checkpoints that show.
  std::vector<int> shown() const {
    // Reads each checkpoint's own flag, so a hidden container does not by itself empty the result.
    std::vector<int> out;
    for (std::size_t k = 0; k < points.size(); ++k)
      if (points[k]->active_self()) out.push_back(static_cast<int>(k));
    return out;
  }
};

// The defaults give a plain two-checkpoint mission; tests name only the fields they change.
struct MissionOptions {
  int checkpoints = 2;
  int reward = 10;
  bool teleport = false;
  bool canrestart = true;
  // Place of the start trigger; the mission's other world objects are set relative to it.
  Vec3 position{0, 0, 50};
};

class Rig {
 public:
  Rig() {
    meneger = &rt.create_object("meneger");
    meneger->set_tag("meneger");
    canvas = &rt.create_object("Canvas");
    canvas->add<Canvas>();
    title = &rt.create_object("Title", canvas).add<Text>();
    lost = &rt.create_object("LostPanel", canvas);
    lost->set_active(false);
    marker_root = &rt.create_object("Waypoint", canvas);
    icon = &rt.create_object("Icon", marker_root).add<Image>();
    distance = &rt.create_object("Distance", marker_root).add<Text>();

    cam = &rt.create_object("Main Camera");
    cam->set_tag("MainCamera");
    cam->add<Camera>();
    marker = &cam->add<WAIPOINT>();
    marker->img = icon;
    marker->meter = distance;

    mgr = &meneger->add<uihandle>();
    mgr->waypoint = marker_root;
    mgr->lostmisUI = lost;
    mgr->textmisiune = title;

    car = &rt.create_object("Car");
    car->set_tag("Masina");
    // Far from the default mission, whose start is at z = 50, so the car touches nothing until a
    // test places it.
    car->transform().set_position({0, 0, -100});
    body = &car->add<Rigidbody>();
    // The rig has no ground, so with gravity the car would fall away from where it was placed.
    body->use_gravity = false;
    car_collider = &car->add<BoxCollider>(Vec3{2, 1, 4});
    // A second collider on the same car under another tag, so that one drive into a checkpoint
    // produces two touches.
    SceneObject& panel = rt.create_object("Door", car);
    panel.set_tag("Player");
    panel_collider = &panel.add<BoxCollider>(Vec3{0.2f, 1, 2});

    walker = &rt.create_object("Walker");
    walker->set_tag("character");
    walker->transform().set_position({0, 0, -200});
    walker_collider = &walker->add<CapsuleCollider>();
  }

  // A mission whose offer panel, buttons and win panel sit on the canvas, its start trigger and
  // checkpoints in the world. Call before the first frame; link_starts() afterwards.
  Mission& add_mission(const std::string& name, MissionOptions o = {}) {
    // Held by pointer so that the reference returned at the end stays valid when further missions
    // make the vector grow.
    auto m = std::make_unique<Mission>();
    m->name = name;
    SceneObject& ui = rt.create_object(name, canvas);
    m->offer = &rt.create_object("Offer", &ui);
    m->close = &rt.create_object("Close", &ui);
    m->close->set_active(false);
    m->restart = &rt.create_object("Restart", &ui);
    m->restart->set_active(false);
    m->win = &rt.create_object("Win", &ui);
    m->win->set_active(false);
    // Has to be the win panel's first child, where the end checkpoint writes its reward.
    rt.create_object("Reward", m->win).add<Text>();

    m->start = &rt.create_object(name + "Start");
    m->start->transform().set_position(o.position);
    m->start->add<BoxCollider>(Vec3{4, 4, 4}).is_trigger = true;
    m->teleport_to = &rt.create_object(name + "TeleportTo");
    m->teleport_to->transform().set_position(o.position + Vec3{0, 0, 5});
    m->teleport_to->transform().set_euler_angles({0, 90, 0});
    m->back_to = &rt.create_object(name + "Back");
    m->back_to->transform().set_position(o.position + Vec3{0, 0, -10});

    m->container = &rt.create_object(name + "Checkpoints");
    m->list = &m->container->add<checpointsystem>();
    for (int k = 0; k < o.checkpoints; ++k) {
      SceneObject& p = rt.create_object("c" + std::to_string(k), m->container);
      // Checkpoints stand 30 apart beyond the start: with the default position c0 is at z = 80 and
      // c1 at z = 110.
      p.transform().set_position(o.position + Vec3{0, 0, 30.0f * static_cast<float>(k + 1)});
      p.add<BoxCollider>(Vec3{6, 4, 2}).is_trigger = true;
      checpointriger& rig = p.add<checpointriger>();
      // With a single checkpoint the first is also the last, so it gets the reward and the win
      // panel.
      if (k == o.checkpoints - 1) {
        rig.isEndcheckpoint = true;
        rig.reward = o.reward;
        rig.winpanel = m->win;
      }
      m->points.push_back(&p);
      m->rigs.push_back(&rig);
      // The list advances in the order of insertion, which makes k the mission's index as well.
      m->list->checkpoints.push_back(&p);
    }
    // The list needs the start object to reset the mission after its last checkpoint.
    m->list->misiunemama = m->start;
    m->list->waipoint = marker_root;

    misiunescript& mis = m->start->add<misiunescript>();
    mis.misiunea = m->container;
    mis.camera = cam;
    mis.waipoint = marker_root;
    mis.askpermisionUI = m->offer;
    mis.Gameneneger = meneger;
    mis.textstart = name + " title";
    mis.closemisiunbutton = m->close;
    mis.teleportposition = m->teleport_to;
    mis.teleport = o.teleport;
    mis.canrestart = o.canrestart;
    mis.retartmisbuton = m->restart;
    mis.backpos = m->back_to;
    mis.misiuni.push_back(m->start);  // the map's start objects, its own among them
    m->mis = &mis;
    missions.push_back(std::move(m));
    return *missions.back();
  }

  // Every mission also hides the others' start objects while it runs.
  void link_starts() {
    // Appends to what add_mission() stored: with missions A and B, A's list goes from {A} to {A,
    // B}. Call it once, after the last mission is added, as a second call would append the same
    // entries again.
    for (auto& m : missions)
      for (auto& other : missions)
        if (other != m) m->mis->misiuni.push_back(other->start);
  }

  // A checkpoint shown in a frame starts at the next one, before it can be touched.
  void pass(Mission& m, int k, Collider& who) {
    // Calls the handler directly, so the collider's position does not matter, only whose it is.
    m.rigs[static_cast<std::size_t>(k)]->on_trigger_enter(who);
    frames(1);
  }

  void frames(int n) { rt.run_frames(n, kFrame); }
  void seconds(double s) { rt.run_seconds(s, kFrame); }

  void place_car(Vec3 p) {
    car->transform().set_position(p);
    // Drops any speed from before the move, which would otherwise carry the car off the spot in
    // the next step.
    body->set_velocity(Vec3::zero());
  }

  // Declared first, so it is ready before the constructor's body creates objects and is destroyed
  // after the missions that point into it.
  Runtime rt;
  SceneObject* meneger = nullptr;
  uihandle* mgr = nullptr;
  SceneObject* canvas = nullptr;
  Text* title = nullptr;
  SceneObject* lost = nullptr;
  SceneObject* marker_root = nullptr;
  Image* icon = nullptr;
  Text* distance = nullptr;
  SceneObject* cam = nullptr;
  WAIPOINT* marker = nullptr;
  SceneObject* car = nullptr;
  Rigidbody* body = nullptr;
  Collider* car_collider = nullptr;
  Collider* panel_collider = nullptr;
  SceneObject* walker = nullptr;
  Collider* walker_collider = nullptr;
  // Owns the handles only; the scene objects behind them belong to the runtime.
  std::vector<std::unique_ptr<Mission>> missions;
};

}  // namespace missions_test

/*
 * Opens the game's map scenes and checks that their missions are wired together: offer buttons to
 * the manager, start objects to camera and marker, checkpoint lists to their mission, the fall
 * zone to the mission it ends. The wiring test runs once for each row of the Placed table, on the
 * runtime that SceneProbe provides. The other tests make their own Runtime, and those about the
 * trailer call StartM() first, since the trailer is looked up through the mission's rem after the
 * start. Map n is opened as scene n + 1, so map 1 is scene 2.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driving/uihandle.h"
#include "missions/GameTrailer.h"
#include "missions/WAIPOINT.h"
#include "missions/balotscript.h"
#include "missions/checpointriger.h"
#include "missions/checpointsystem.h"
#include "missions/fallfrommisiune.h"
#include "missions/misiunescript.h"
#include "missions/oprirelumina.h"
#include "platform/core/runtime.h"
#include "platform/ui/controls.h"
#include "platform/physics/collider.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/trailer.h"
#include "scenes/cars.h"
#include "scenes/catalog.h"
#include "scene_probe.h"

namespace {

using namespace platform;
using Names = std::vector<std::string>;

// What one mission on one map is expected to look like. A new mission needs a new row in the suite
// at the end of the table's test.
struct Placed {
  // Becomes part of the test's name, so it has to be unique and made of letters and digits; the
  // mission's own name will not do, as "M1" recurs on every map.
  const char* name;
  int map;
  // Names the mission's node under both World/Missions and Canvas/Missions, so the two have to
  // agree.
  const char* mission;
  int checkpoints;
  int reward;
  // Stands for several settings at once: the mission has a trailer and teleports, its first
  // checkpoint waits for the hook, and its last one is a trailer checkpoint.
  bool trailer;
};
// GoogleTest finds this overload by argument lookup and prints the row's name in its messages
// instead of the struct's raw bytes.
void PrintTo(const Placed& p, std::ostream* os) { *os << p.name; }

class MapMissions : public SceneProbe, public ::testing::TestWithParam<Placed> {};

TEST_P(MapMissions, AreWiredToTheManagerAndTheMarker) {
  const Placed& p = GetParam();
  rt.open_scene_now(p.map + 1);
  rt.step(0.02);
  const std::string world = std::string("World/Missions/") + p.mission;
  const std::string ui = std::string("Canvas/Missions/") + p.mission;

  // The lists are compared in order, so a handler that is added, dropped or moved fails the test.
  EXPECT_EQ(handlers(ui + "/Offer/Start"), (Names{"uihandle.yes1", "uihandle.Start_Mision", "SceneObject.set_active"}));
  EXPECT_EQ(handlers(ui + "/Offer/No"), (Names{"uihandle.yes0", "SceneObject.set_active"}));
  EXPECT_EQ(handlers(ui + "/Close"), Names{"uihandle.CloseMisssion"});
  EXPECT_EQ(handlers(ui + "/Restart"), Names{"uihandle.Restartmis"});
  EXPECT_FALSE(at(ui + "/Offer").active_self());
  EXPECT_FALSE(at(ui + "/Close").active_self());

  misiunescript* mis = at(world + "/Start").get<misiunescript>();
  ASSERT_NE(mis, nullptr);
  SceneObject& meneger = at("meneger");
  EXPECT_EQ(mis->Gameneneger.get(), &meneger);
  ASSERT_NE(mis->camera.get(), nullptr);
  EXPECT_EQ(mis->camera->tag(), "MainCamera");
  ASSERT_NE(mis->camera->get<WAIPOINT>(), nullptr);
  EXPECT_FALSE(mis->camera->get<WAIPOINT>()->enabled()) << "the mission's start disables the marker";
  EXPECT_FALSE(mis->textstart.empty());
  EXPECT_EQ(mis->areremorca, p.trailer);
  EXPECT_EQ(mis->teleport, p.trailer);
  EXPECT_TRUE(mis->canrestart);

  uihandle* mgr = meneger.get<uihandle>();
  ASSERT_NE(mgr, nullptr);
  // The manager and the mission must share one marker root, or one would show a marker that the
  // other never hides.
  EXPECT_EQ(mgr->waypoint.get(), mis->waipoint.get());
  EXPECT_EQ(mgr->lostmisUI.get(), rt.find_path("Canvas/LostPanel"));
  EXPECT_NE(mgr->textmisiune.get(), nullptr);

  checpointsystem* list = mis->misiunea->get<checpointsystem>();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(static_cast<int>(list->checkpoints.size()), p.checkpoints);
  EXPECT_EQ(list->misiunemama.get(), &mis->object());
  for (int k = 0; k < p.checkpoints; ++k) {
    SceneObject* point = list->checkpoints[static_cast<std::size_t>(k)].get();
    ASSERT_NE(point, nullptr);
    // A checkpoint looks for its list on a parent, so it has to sit directly under the container
    // that carries the list.
    EXPECT_EQ(point->parent(), &mis->misiunea.get()->transform().object());
    checpointriger* rig = point->get<checpointriger>();
    ASSERT_NE(rig, nullptr);
    // For M2, with three checkpoints, k = 0 waits for the trailer and k = 2 is the end that pays
    // 15; k = 1 has neither flag.
    const bool last = k + 1 == p.checkpoints;
    EXPECT_EQ(rig->isEndcheckpoint, last);
    EXPECT_EQ(rig->urmeazaremorca, p.trailer && k == 0);
    if (last) {
      EXPECT_EQ(rig->reward, p.reward);
      EXPECT_EQ(rig->areremorca, p.trailer);
      ASSERT_NE(rig->winpanel.get(), nullptr);
      // The end checkpoint writes its reward into the win panel's first child, so the Text has to
      // come first there.
      EXPECT_EQ(rig->winpanel->child(0)->get<Text>() != nullptr, true);
    }
  }
  // Every start object of the map is hidden while this mission runs, its own too.
  bool lists_itself = false;
  for (const auto& start : mis->misiuni) lists_itself = lists_itself || start.get() == &mis->object();
  EXPECT_TRUE(lists_itself);
}

INSTANTIATE_TEST_SUITE_P(Content, MapMissions,
                         ::testing::Values(Placed{"Map1M1", 1, "M1", 2, 10, false},
                                           Placed{"Map1M2", 1, "M2", 3, 15, true},
                                           Placed{"Map2", 2, "M1", 3, 10, false},
                                           Placed{"Map3", 3, "M1", 2, 10, false},
                                           Placed{"Map4", 4, "M1", 3, 10, false},
                                           Placed{"Map5", 5, "M1", 2, 10, false}),
                         [](const ::testing::TestParamInfo<Placed>& info) { return std::string(info.param.name); });

TEST(MapTrailerMission, StartPlacesTheTrailerWithItsMarkerAndLoad) {
  Runtime rt;
  scenes::register_all(rt);
  rt.open_scene_now(2);
  rt.step(0.02);
  misiunescript* m2 = rt.find_path("World/Missions/M2/Start")->get<misiunescript>();
  // Started directly, without the offer panel's buttons.
  m2->StartM();
  SceneObject* trailer = m2->rem.get();
  ASSERT_NE(trailer, nullptr);
  EXPECT_EQ(trailer->name(), "Remorca(Clone)");
  GameTrailer* hook = trailer->get<GameTrailer>();
  ASSERT_NE(hook, nullptr);
  EXPECT_TRUE(hook->remorcamisiune);
  EXPECT_EQ(hook->gamemeneger.get(), rt.find_path("meneger"));
  EXPECT_TRUE(near(trailer->transform().position(), rt.find_path("World/Missions/M2/TrailerPoint")->transform().position()));
  ASSERT_NE(trailer->find_child("Circle"), nullptr);
  EXPECT_EQ(hook->oprirelumina.get(), trailer->find_child("Circle")->get<oprirelumina>());
  EXPECT_NE(hook->oprirelumina.get(), nullptr);
  SceneObject* load = trailer->find_child("Load");
  ASSERT_NE(load, nullptr);
  EXPECT_EQ(load->tag(), "inremorca");
  EXPECT_EQ(load->child_count(), 3u);
  // Only the car passes a checkpoint: the trailer's and the bales' colliders carry "Player".
  for (const Collider* c : trailer->get_all_in_children<Collider>(true)) {
    // The load's own object is left out because it carries the tag "inremorca", checked above.
    if (&c->object() == load) continue;
    EXPECT_EQ(c->object().tag(), "Player") << c->object().name();
  }
  for (std::size_t k = 0; k < load->child_count(); ++k) EXPECT_NE(load->child(k)->get<balotscript>(), nullptr);
  // M2 is the mission running, yet M1's start is hidden too: a start hides the whole list of start
  // objects.
  EXPECT_FALSE(rt.find_path("World/Missions/M1/Start")->active_self());
}

TEST(MapFallZone, OnMapOneLosesM2) {
  Runtime rt;
  scenes::register_all(rt);
  rt.open_scene_now(2);
  rt.step(0.02);
  SceneObject* zone = rt.find_path("World/Missions/F");
  ASSERT_NE(zone, nullptr);
  fallfrommisiune* fall = zone->get<fallfrommisiune>();
  ASSERT_NE(fall, nullptr);
  EXPECT_EQ(fall->misiune.get(), rt.find_path("World/Missions/M2/Start"));
  EXPECT_EQ(fall->startmistextui.get(), rt.find_path("Canvas/Missions/M2/Offer"));
  ASSERT_NE(zone->get<Collider>(), nullptr);
  // A solid collider would stop the car instead of reporting that it entered.
  EXPECT_TRUE(zone->get<Collider>()->is_trigger);
  // Maps 2 to 5 are scenes 3 to 6; none of them has the zone.
  for (int map = 2; map <= 5; ++map) {
    rt.open_scene_now(map + 1);
    rt.step(0.02);
    EXPECT_EQ(rt.find_path("World/Missions/F"), nullptr) << "map " << map;
  }
}

// The trailer refuses a car without a hitch, so every car model carries one.
TEST(MapTrailerMission, EveryCarModelHooksTheTrailer) {
  Runtime rt;
  scenes::register_all(rt);
  rt.open_scene_now(2);
  rt.step(0.02);
  misiunescript* m2 = rt.find_path("World/Missions/M2/Start")->get<misiunescript>();
  for (const TemplateRef& model : scenes::car_templates()) {
    SCOPED_TRACE(model->name);
    // Each model gets a fresh start of the mission, and the trailer is read again from rem
    // afterwards.
    m2->StartM();
    GameTrailer* trailer = m2->rem->get<GameTrailer>();
    // Created away from the trailer, then shifted by the gap between attach point and hitch. With
    // the car at z = 100, its hitch at 98 and the attach point at 50, the car moves to 52 and the
    // hitch lands on 50.
    SceneObject& car = rt.instantiate(model, {-40, 0.45f, 100}, Quat::identity());
    SceneObject* hitch = car.find_child("Hitch");
    ASSERT_NE(hitch, nullptr);
    EXPECT_NE(hitch->get<TrailerConnector>(), nullptr);
    // Backed onto the trailer: the hitch on its attach point.
    car.transform().set_position(car.transform().position() + trailer->attach_point->transform().position() -
                                 hitch->transform().position());
    // The hook is made during a step, not by the move itself, so it gets up to three frames and
    // the loop stops as soon as it holds.
    for (int k = 0; k < 3 && !trailer->hooked(); ++k) rt.step(0.02);
    EXPECT_TRUE(trailer->hooked());
    EXPECT_EQ(trailer->attached_car(), car.get<CarController>());
    // Resets the mission before the car goes, so that the next model meets neither a running
    // mission nor this car.
    m2->SetNormal();
    rt.destroy(car);
    rt.run_seconds(1.1, 0.02);
  }
}

}  // namespace

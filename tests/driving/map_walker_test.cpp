// Walking on the real maps: what the scenes give the HUD and the walkers, and both walkers on
// a map's ground.
#include <string>

#include "common/names.h"
#include "driving/DriverScript.h"
#include "driving/GameTouchLookZone.h"
#include "driving/emptyui.h"
#include "driving/fppcharactercontroler.h"
#include "driving_rig.h"
#include "platform/physics/character_controller.h"
#include "platform/render/animator.h"
#include "platform/ui/widget.h"
#include "platform/walker/third_person.h"

namespace driving_test {
namespace {

// Checks the scene wiring that walking depends on, then walks. The first tests compare button
// handlers, HUD references and the driver model inside the car templates with what the code
// expects. The others open a map with a car, and the walker tests tap ExitCar to switch from car
// to walker. They then advance simulated time so the body can land, jump or move before its state
// is read. Stored keys have to be written before the map opens.
struct Binding {
  const char* path;
  const char* handler;
};

TEST_F(Driving, EveryWalkingControlIsBoundOnEveryMap) {
  const Binding bindings[] = {
      {"Canvas/Hud/ExitCar", "emptyui.Exitcar"},
      {"Canvas/Hud/EnterCar", "emptyui.Entercar"},
      {"Canvas/Hud/BackToCar", "emptyui.Teleportbacktovehicle"},
      {"Canvas/Hud/FirstPerson", "emptyui.SetFpp"},
      {"Canvas/Hud/ThirdPerson", "emptyui.SetTpp"},
      {"Canvas/Hud/Manual", "emptyui.Disableautogear"},
      {"Canvas/Hud/Automatic", "emptyui.Enableautogear"},
      {"FPP_character/Jump", "fppcharactercontroler.Jump"},
  };
  for (int map = 1; map <= scene_build::kMapCount; ++map) {
    SCOPED_TRACE(map);
    open_map(map);
    frames(1);
    for (const Binding& b : bindings) {
      SCOPED_TRACE(b.path);
      SceneObject* o = rt.find_path(b.path);
      ASSERT_NE(o, nullptr);
      ASSERT_NE(o->get<Button>(), nullptr);
      // The whole list is compared, so a second or repeated handler on a button fails just as a
      // missing one does.
      EXPECT_EQ(o->get<Button>()->bound_handlers(), std::vector<std::string>{b.handler});
    }
    emptyui& hud = *emptyui::instance(rt);
    EXPECT_EQ(manager().entersist.get(), &hud);
    for (const Ref<SceneObject>* r :
         {&hud.FPP_character, &hud.TPP_Controler, &hud.TPP_Player, &hud.enterbutton, &hud.fppbtn, &hud.tppbtn,
          &hud.manual, &hud.automatic, &hud.vehiclecontrols, &hud.vitezometru, &hud.carcamera, &hud.exitcarbutton,
          &hud.mobilecardrag, &hud.teleportbutton, &hud.gearup, &hud.geargoun})
      EXPECT_TRUE(*r);
    EXPECT_TRUE(hud.cardashboard);
    EXPECT_NE(hud.setings, nullptr);
    // Both walkers are off while the player drives.
    EXPECT_FALSE(rt.find_path("FPP_character")->active_self());
    EXPECT_FALSE(rt.find_path("TPP_Controler")->active_self());
  }
}

TEST_F(Driving, EveryCarModelCarriesADriverModel) {
  for (const TemplateRef& tpl : scenes::car_templates()) {
    SCOPED_TRACE(tpl->name);
    // The prototype itself is read: no car is spawned and no frame runs.
    const SceneObject& car = rt.prototype(tpl);
    SceneObject* driver = car.find_child("Driver");
    ASSERT_NE(driver, nullptr);
    const DriverScript* model = driver->get<DriverScript>();
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->a);
    EXPECT_TRUE(model->b);
    // One object assigned to both fields would pass the two checks above, so they must also
    // differ.
    EXPECT_NE(model->a.get(), model->b.get());
    EXPECT_TRUE(model->driveanminator);
  }
}

TEST_F(Driving, TheArrivingCarReachesTheHudAndItsDriverFollowsTheSteering) {
  open_map_with_car(1);
  EXPECT_TRUE(rt.log().has("spawned"));
  EXPECT_EQ(emptyui::instance(rt)->car.get(), car());
  rt.service<Input>().set_axis("Horizontal", 1);
  seconds(1);
  const Animator* anim = car()->find_child("Driver")->get<Animator>();
  EXPECT_FALSE(anim->get_bool("idlee"));
  // The sign of the steering is what counts here, not how far the animation has turned.
  EXPECT_GT(anim->get_float("viraj"), 0.0f);
}

TEST_F(Driving, TheFirstPersonWalkerLandsOnTheMapAndJumps) {
  open_map_with_car(2);
  ASSERT_TRUE(tap("Canvas/Hud/ExitCar"));
  // Gives the body time to settle; the ground check and the height below would be too early
  // straight after the tap.
  seconds(1);
  SceneObject& walker = *rt.find_path("FPP_character");
  const auto& w = *walker.get<fppcharactercontroler>();
  EXPECT_TRUE(w.isggrounded);
  EXPECT_NEAR(walker.transform().position().y, 0.92f, 0.05f);
  EXPECT_TRUE(rt.find_path("Canvas/Hud/EnterCar")->active_self());
  EXPECT_TRUE(rt.find_path("Canvas/Hud/BackToCar")->active_self());
  ASSERT_TRUE(tap("FPP_character/Jump"));
  // Five frames are short enough to catch the walker in the air, and the two seconds further down
  // are long enough for it to land.
  frames(5);
  EXPECT_FALSE(w.isggrounded);
  seconds(2);
  EXPECT_TRUE(w.isggrounded);
}

TEST_F(Driving, TheThirdPersonWalkerTakesTheStoredLookSensitivityAndWalksByItsStick) {
  // With 1 stored, ExitCar brings up TPP_Controler; the test above stores nothing and gets
  // FPP_character.
  rt.prefs().set_int("HorizontalSelector_Character", 1);
  rt.prefs().set_float("tppsesnsiv", 3.0f);
  open_map_with_car(1);
  ASSERT_TRUE(tap("Canvas/Hud/ExitCar"));
  EXPECT_TRUE(rt.find_path("TPP_Controler")->active_self());
  EXPECT_FALSE(rt.find_path("FPP_character")->active_self());
  EXPECT_EQ(rt.find_path("TPP_Controler/LookZone")->get<GameTouchLookZone>()->sensitivity_multiplier, 3.0f);
  seconds(1);
  SceneObject& body = *rt.find_path("TPP_Controler/TPP_Player");
  const Vec3 start = body.transform().position();
  auto& stick = *rt.find_path("TPP_Controler/MoveStick")->get<PointerArea>();
  ASSERT_TRUE(stick.pointer_down({200, 200}));
  // The stick stays held 200 units from where it was pressed, so the body walks for the whole
  // second that follows.
  ASSERT_TRUE(stick.drag({0, 200}));
  seconds(1);
  EXPECT_GT(body.transform().position().z - start.z, 2.0f);  // the car faced north on map 1
  EXPECT_TRUE(stick.pointer_up({200, 400}));
  // Read straight after the lift with no frame between, so any coasting beyond 0.001 along x or z
  // would show.
  const Vec3 stopped = body.transform().position();
  seconds(1);
  // Lifted: it walks no farther (it may still be settling onto the ground).
  EXPECT_NEAR(body.transform().position().x, stopped.x, 1e-3f);
  EXPECT_NEAR(body.transform().position().z, stopped.z, 1e-3f);
}

}  // namespace
}  // namespace driving_test

// The look and the tuning record in the game's own scenes: the garage preview of the menu and
// the streamed car of a map.
#include <gtest/gtest.h>

#include <vector>

#include "customisation/storecolors.h"
#include "platform/core/runtime.h"
#include "platform/prefs/color_pref.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/customization.h"
#include "scenes/cars.h"
#include "scenes/catalog.h"

namespace {

using namespace platform;

constexpr double kFrame = 0.02;
constexpr int kMenuScene = 1;
constexpr int kMap1 = 2;

struct SavedLook {
  MaterialRef material;
  Material state;
};

class CarScenes : public ::testing::Test {
 protected:
  CarScenes() {
    scenes::register_all(rt);
    // The models' materials outlive a runtime, as a model's assets do: put them back afterwards.
    for (const TemplateRef& tpl : scenes::car_templates()) {
      const storecolors* look = rt.prototype(tpl).get<storecolors>();
      if (look == nullptr) continue;
      for (const MaterialRef& m : {look->body, look->roti})
        if (m) saved_.push_back({m, *m});
    }
  }
  ~CarScenes() override {
    for (const SavedLook& s : saved_) *s.material = s.state;
  }

  SceneObject* car() const { return rt.find_with_tag("Masina"); }
  storecolors& look() const { return *car()->get<storecolors>(); }

  // Runs frames until the map's streamed car is there; the frame it came in has ended.
  void run_until_the_car_arrives() {
    for (int i = 0; i < 50 && car() == nullptr; ++i) rt.step(kFrame);
    ASSERT_NE(car(), nullptr) << "the car did not arrive";
  }

  Runtime rt;
  PreferenceStore& prefs = rt.prefs();

 private:
  std::vector<SavedLook> saved_;
};

TEST_F(CarScenes, EveryCarModelCarriesItsLook) {
  for (const TemplateRef& tpl : scenes::car_templates()) {
    SCOPED_TRACE(tpl->name);
    const SceneObject& model = rt.prototype(tpl);
    const storecolors* look = model.get<storecolors>();
    ASSERT_NE(look, nullptr);
    EXPECT_NE(look->body, nullptr);
    EXPECT_NE(look->roti, nullptr);
    EXPECT_NE(look->body, look->roti);
    EXPECT_TRUE(look->haveradio);
    EXPECT_FALSE(look->Containload);
    EXPECT_NE(model.get<CarController>(), nullptr);  // on the root, beside the controller
  }
}

TEST_F(CarScenes, AMapCarHasItsLookAndRecordByTheEndOfItsFirstFrame) {
  prefs.set_int("SpawnIndex", 1);
  prefs.set_int("harta", 1);
  write_color(prefs, "e36(Clone)_CarColor", Color::red());
  write_color(prefs, "e36(Clone)_RimsColor", Color::blue());
  prefs.set_float("e36(Clone)_ColorMetalic", 0.8f);
  prefs.set_float("e36(Clone)_ColorReflections", 0.3f);
  prefs.set_float("e36(Clone)_MaximumSpeed", 300);
  prefs.set_float("e36(Clone)_MaximumTorque", 90000);
  prefs.set_string("e36(Clone)_DrivetrainMode", "AWD");
  prefs.set_int("e36(Clone)NOS", 1);

  rt.open_scene_now(kMap1);
  run_until_the_car_arrives();
  EXPECT_EQ(car()->name(), "e36(Clone)");
  EXPECT_EQ(look().body->color, Color::red());
  EXPECT_EQ(look().roti->color, Color::blue());
  EXPECT_EQ(look().body->get_float("_Metallic"), 0.8f);
  EXPECT_EQ(look().body->get_float("_Glossiness"), 0.3f);
  const CarController& c = *car()->get<CarController>();
  EXPECT_EQ(c.top_speed, 300.0f);
  EXPECT_EQ(c.engine_torque, 50000.0f);
  EXPECT_EQ(c.drivetrain_mode, DrivetrainMode::AWD);
  EXPECT_TRUE(c.nos);
}

TEST_F(CarScenes, WhatTheMenuSavesIsOnTheMapCar) {
  write_color(prefs, "Tico(Clone)_CarColor", Color::green());
  rt.open_scene_now(kMenuScene);
  rt.step(kFrame);
  // The garage shows the Tico, painted as stored, and registers it with its record.
  ASSERT_NE(car(), nullptr);
  ASSERT_EQ(car()->name(), "Tico(Clone)");
  storecolors& preview_look = look();
  EXPECT_EQ(preview_look.body->color, Color::green());
  CarController* preview = car()->get<CarController>();
  EXPECT_EQ(preview->top_speed, 160.0f);

  // Disabled and shown again, the preview takes the look stored by then.
  SceneObject& shown = *car();
  shown.set_active(false);
  write_color(prefs, "Tico(Clone)_CarColor", Color::blue());
  shown.set_active(true);
  EXPECT_EQ(preview_look.body->color, Color::blue());

  // Tuned and saved in the menu, as the upgrades and the tuning panel do.
  Customization& customization = rt.service<Customization>();
  customization.set_top_speed(preview, 333);
  customization.set_abs(preview, false);
  customization.save(preview, true);
  preview_look.body->color = Color::white();  // whatever the menu left on the shared paint

  prefs.set_int("harta", 1);
  rt.open_scene_now(kMap1);
  run_until_the_car_arrives();
  ASSERT_EQ(car()->name(), "Tico(Clone)");
  EXPECT_EQ(look().body->color, Color::blue());
  EXPECT_EQ(car()->get<CarController>()->top_speed, 333.0f);
  EXPECT_FALSE(car()->get<CarController>()->abs);
}

}  // namespace

/*
 * Checks how a car's stored look, which is body colour, rim colour, metallic and gloss, is put on
 * its materials when the car is enabled, and what is logged. The fixture owns one body and one rim
 * material that the model hands to its copies, so the tests inspect the materials and not the car.
 * Keys start with the instance's name, "Tico(Clone)". Values must be in the store before
 * instantiate or set_active(true), as they are read at that moment. The warnings come in a fixed
 * order: metallic, body colour, rim colour.
 */
#include "customisation/storecolors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/core/text.h"
#include "platform/prefs/color_pref.h"

namespace {

using namespace platform;

constexpr Color kEditorBody{0.1f, 0.2f, 0.3f, 1};
constexpr Color kEditorRims{0.9f, 0.8f, 0.7f, 1};
const std::string kZeros = "RGBA(0.000, 0.000, 0.000, 0.000)";

class CarLook : public ::testing::Test {
 protected:
  // Gives the body a finish that isn't zero, so a test can tell a value left alone from one
  // overwritten with 0. The materials are declared further down but are already built when this
  // body runs.
  CarLook() {
    body->set_float("_Metallic", 0.4f);
    body->set_float("_Glossiness", 0.6f);
  }

  // The materials are the model's, shared by every copy of it.
  TemplateRef model(bool with_materials = true) {
    // Null references stand for a model whose materials were never assigned.
    MaterialRef b = with_materials ? body : nullptr;
    MaterialRef r = with_materials ? roti : nullptr;
    return make_template("Tico", [b, r](SceneObject& root) {
      storecolors& look = root.add<storecolors>();
      look.body = b;
      look.roti = r;
    });
  }

  // Keeps the order of the log, so comparing the whole vector checks number, order and text at
  // once.
  std::vector<std::string> lines(LogLevel level) const {
    std::vector<std::string> out;
    for (const LogLine& l : rt.log().lines())
      if (l.level == level) out.push_back(l.text);
    return out;
  }

  Runtime rt;
  PreferenceStore& prefs = rt.prefs();
  MaterialRef body = make_material("Body", kEditorBody);
  MaterialRef roti = make_material("Rims", kEditorRims);
};

TEST_F(CarLook, ACarNeverPaintedKeepsItsEditorLookAndLogsZeros) {
  SceneObject& car = rt.instantiate(model());
  EXPECT_EQ(car.name(), "Tico(Clone)");
  EXPECT_EQ(body->color, kEditorBody);
  EXPECT_EQ(roti->color, kEditorRims);
  EXPECT_EQ(body->get_float("_Metallic"), 0.4f);
  EXPECT_EQ(body->get_float("_Glossiness"), 0.6f);
  // The log shows what the store returns, not what the material holds: "0" is logged while the
  // body keeps 0.4.
  EXPECT_EQ(lines(LogLevel::Warning), (std::vector<std::string>{"0", kZeros, kZeros}));
  EXPECT_TRUE(lines(LogLevel::Error).empty());
}

TEST_F(CarLook, TheStoredLookIsRestoredWhenTheCarAppears) {
  const Color paint{0.25f, 0.5f, 0.75f, 0.5f};
  write_color(prefs, "Tico(Clone)_CarColor", paint);
  write_color(prefs, "Tico(Clone)_RimsColor", Color::red());
  prefs.set_float("Tico(Clone)_ColorMetalic", 0.7f);
  prefs.set_float("Tico(Clone)_ColorReflections", 0.25f);

  rt.instantiate(model());
  EXPECT_EQ(body->color, paint);  // alpha included
  EXPECT_EQ(roti->color, Color::red());
  EXPECT_EQ(body->get_float("_Metallic"), 0.7f);
  EXPECT_EQ(body->get_float("_Glossiness"), 0.25f);
  // Metallic goes to the body material alone.
  EXPECT_FALSE(roti->has_float("_Metallic"));
  EXPECT_EQ(lines(LogLevel::Warning),
            (std::vector<std::string>{"0.7", "RGBA(0.250, 0.500, 0.750, 0.500)", "RGBA(1.000, 0.000, 0.000, 1.000)"}));
}

TEST_F(CarLook, EveryEnableRestoresTheLookStoredAtThatMoment) {
  SceneObject& car = rt.instantiate(model());
  car.set_active(false);
  // Meanwhile another car sharing the material was painted, and this car's colour was stored.
  body->color = Color::green();
  write_color(prefs, "Tico(Clone)_CarColor", Color::blue());
  prefs.set_float("Tico(Clone)_ColorReflections", 0.9f);
  // Drops the three warnings of the first enable, so the count at the end covers the second one.
  rt.log().clear();

  car.set_active(true);
  EXPECT_EQ(body->color, Color::blue());
  EXPECT_EQ(body->get_float("_Glossiness"), 0.9f);
  // No rim colour was stored, so enabling again leaves the rims untouched.
  EXPECT_EQ(roti->color, kEditorRims);
  EXPECT_EQ(lines(LogLevel::Warning).size(), 3u);
}

// A key that exists but can't be read still counts as stored, so the body is overwritten with
// zeros, while the rims, which have no key, keep their colour. The same error appears twice
// because one enable reads the key twice.
TEST_F(CarLook, ADamagedColourReadsAsZerosAndIsReportedAtEachRead) {
  prefs.set_string("Tico(Clone)_CarColor", "%%% not a colour");
  rt.instantiate(model());
  EXPECT_EQ(body->color, Color(0, 0, 0, 0));
  EXPECT_EQ(roti->color, kEditorRims);
  EXPECT_EQ(lines(LogLevel::Error), (std::vector<std::string>{"Corrupt preference file for Tico(Clone)_CarColor",
                                                              "Corrupt preference file for Tico(Clone)_CarColor"}));
  EXPECT_EQ(lines(LogLevel::Warning), (std::vector<std::string>{"0", kZeros, kZeros}));
}

// A value kept under another type reads as the read's default, 0, as every store read does.
TEST_F(CarLook, MistypedMetallicAndGlossReadAsZero) {
  // Presence of the key decides, not its type: the 0.4 and 0.6 set by the fixture are replaced by
  // 0.
  prefs.set_string("Tico(Clone)_ColorMetalic", "0.9");
  prefs.set_int("Tico(Clone)_ColorReflections", 1);
  rt.instantiate(model());
  EXPECT_EQ(body->get_float("_Metallic"), 0.0f);
  EXPECT_EQ(body->get_float("_Glossiness"), 0.0f);
  EXPECT_EQ(lines(LogLevel::Warning).front(), "0");
}

TEST_F(CarLook, AModelWithoutMaterialsStillLogsItsLook) {
  write_color(prefs, "Tico(Clone)_CarColor", Color::red());
  prefs.set_float("Tico(Clone)_ColorMetalic", 0.5f);
  rt.instantiate(model(false));
  // Without a material the stored red has nowhere to go, yet it is read and logged.
  EXPECT_EQ(body->color, kEditorBody);
  EXPECT_EQ(lines(LogLevel::Warning),
            (std::vector<std::string>{"0.5", "RGBA(1.000, 0.000, 0.000, 1.000)", kZeros}));
}

}  // namespace

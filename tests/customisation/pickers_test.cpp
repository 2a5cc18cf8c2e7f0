// The paint and rim binders, and the smaller look pieces: plates, spoilers, the exhaust smoke.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "customisation/FCP_ExampleScript.h"
#include "customisation/GameExhaust.h"
#include "customisation/culoareroti.h"
#include "customisation/nrinmatriculare.h"
#include "customisation/spoilers.h"
#include "customisation/storecolors.h"
#include "platform/colorpicker/color_picker.h"
#include "platform/core/runtime.h"
#include "platform/core/text.h"
#include "platform/prefs/color_pref.h"
#include "platform/render/renderer.h"
#include "platform/ui/controls.h"
#include "scenes/cars.h"

namespace {

using namespace platform;

// A "meneger" with both binders and their pickers, and two car models with their own paint.
class Pickers : public ::testing::Test {
 protected:
  // Both binders and their pickers exist before a test creates a car, with the material flag
  // already set, because binding happens when a car appears. Each binder has a picker of its own,
  // so a test can change the body without touching the rims.
  explicit Pickers(bool from_material = false) {
    SceneObject& meneger = rt.create_object("meneger");
    meneger.set_tag("meneger");
    body_picker = &rt.create_object("BodyColor").add<ColorPicker>();
    rim_picker = &rt.create_object("RimColor").add<ColorPicker>();
    paint = &meneger.add<FCP_ExampleScript>();
    paint->fcp = *body_picker;
    paint->getStartingColorFromMaterial = from_material;
    rims = &meneger.add<culoareroti>();
    rims->fcp = *rim_picker;
    rims->getStartingColorFromMaterial = from_material;
  }

  // The lambda captures the material references, so the instance wears the very materials passed
  // in. A test can therefore check paint on tico_body or wheels without looking up the car's
  // component.
  TemplateRef model(const char* name, MaterialRef body, MaterialRef roti) {
    return make_template(name, [body, roti](SceneObject& root) {
      storecolors& look = root.add<storecolors>();
      look.body = body;
      look.roti = roti;
    });
  }

  // Reads through read_color and compares as text with three decimals, so a test can state the
  // stored colour in readable form.
  std::string stored(const std::string& key) { return to_text(read_color(prefs, key, rt.log())); }

  Runtime rt;
  // Bound to the store inside rt, so rt has to stay declared above it: members are initialised in
  // order of declaration.
  PreferenceStore& prefs = rt.prefs();
  ColorPicker* body_picker = nullptr;
  ColorPicker* rim_picker = nullptr;
  FCP_ExampleScript* paint = nullptr;
  culoareroti* rims = nullptr;
  MaterialRef tico_body = make_material("TicoPaint", Color(0.9f, 0.9f, 0.2f, 1));
  MaterialRef e36_body = make_material("e36Paint", Color(0.1f, 0.2f, 0.7f, 1));
  MaterialRef wheels = make_material("Rims", Color(0.7f, 0.7f, 0.7f, 1));
};

// The test framework builds a fixture without arguments, so the flag for taking the starting
// colour from the material is passed by this subclass.
class PickersFromMaterial : public Pickers {
 protected:
  PickersFromMaterial() : Pickers(true) {}
};

// The key "g" is written by a pick once a car is bound, as the next test shows, so its absence
// tells that no handler ran.
TEST_F(Pickers, AChangeBeforeAnyCarReachesNoHandlerAndStoresNothing) {
  body_picker->set_color(Color::red());
  rim_picker->set_color(Color::red());
  EXPECT_FALSE(prefs.has_key("g"));
  EXPECT_EQ(paint->vehicle.get(), nullptr);
}

// Tico is created first and e36 second, so both binders must have moved on to e36. The two cars
// have separate body paint but share one rim material.
TEST_F(Pickers, EveryPickPaintsTheCarShownLastAndStoresItsColour) {
  rt.instantiate(model("Tico", tico_body, wheels));
  SceneObject& e36 = rt.instantiate(model("e36", e36_body, wheels));
  EXPECT_EQ(paint->vehicle.get(), &e36);
  EXPECT_EQ(rims->vehicle.get(), &e36);

  // A drag raises many changes; the last one shown is the one stored.
  for (float g : {0.1f, 0.2f, 0.3f}) body_picker->set_color(Color(0.25f, g, 0.75f, 0.5f));
  EXPECT_EQ(e36_body->color, Color(0.25f, 0.3f, 0.75f, 0.5f));
  EXPECT_EQ(prefs.get_string("e36(Clone)_CarColor"), encode_color(Color(0.25f, 0.3f, 0.75f, 0.5f)));
  // The first car keeps its own paint and gets no stored colour, although its binding came earlier
  // on the same picker.
  EXPECT_EQ(tico_body->color, Color(0.9f, 0.9f, 0.2f, 1));
  EXPECT_FALSE(prefs.has_key("Tico(Clone)_CarColor"));
  // These three keys carry no car name; they hold the components of the latest pick.
  EXPECT_EQ(prefs.get_float("g"), 0.3f);
  EXPECT_EQ(prefs.get_float("b"), 0.75f);
  EXPECT_EQ(prefs.get_float("r"), 0.25f);

  rim_picker->set_color(Color::red());
  EXPECT_EQ(wheels->color, Color::red());
  // A literal instead of encode_color, so a change in the stored format itself makes this fail.
  EXPECT_EQ(prefs.get_string("e36(Clone)_RimsColor"), "AAAAgD8AAAAAAAAAAAAAgD8=");
  // Both pickers write the same key: "r" held 0.25 from the body pick and is now 1 from the rim
  // pick.
  EXPECT_EQ(prefs.get_float("r"), 1.0f);
}

// The first appearance subscribes once, switching the car off removes nothing, and switching it on
// binds again: 1 + 1 = 2 handlers on each picker, though there is one car.
TEST_F(Pickers, EachBindingSubscribesOnceMore) {
  SceneObject& car = rt.instantiate(model("Tico", tico_body, wheels));
  car.set_active(false);
  car.set_active(true);
  EXPECT_EQ(body_picker->on_color_changed.size(), 2u);
  EXPECT_EQ(rim_picker->on_color_changed.size(), 2u);
}

// With the flag off, binding reads nothing into the picker and raises no change. The green picked
// earlier therefore doesn't spill onto the new car either.
TEST_F(Pickers, BindingWithoutTheMaterialsColourLeavesThePickerAsItWas) {
  body_picker->set_color(Color::green());
  rt.instantiate(model("Tico", tico_body, wheels));
  EXPECT_EQ(body_picker->color(), Color::green());
  EXPECT_EQ(tico_body->color, Color(0.9f, 0.9f, 0.2f, 1));
  EXPECT_FALSE(prefs.has_key("Tico(Clone)_CarColor"));
}

// Binding a second car moves the picker to its colour, which first runs the earlier binding's
// handler: the first car's material takes the second car's colour (in memory), and the colour is
// stored under the second car's key, so the first car's stored colour never changes.
TEST_F(PickersFromMaterial, BindingASecondCarRepaintsTheFirstInMemoryOnly) {
  // Stored before the car exists, since the look is restored as the car appears; the model's
  // yellow is replaced by red before the binder reads the material.
  write_color(prefs, "Tico(Clone)_CarColor", Color::red());
  rt.instantiate(model("Tico", tico_body, wheels));
  EXPECT_EQ(tico_body->color, Color::red());  // restored, then the picker moved to it: no handler yet
  EXPECT_EQ(body_picker->color(), Color::red());

  rt.instantiate(model("e36", e36_body, wheels));
  // The picker moves from red to e36's blue while the first binding's handler is still subscribed,
  // so the Tico material turns blue. The stored red survives because the key already names e36.
  EXPECT_EQ(tico_body->color, Color(0.1f, 0.2f, 0.7f, 1));
  EXPECT_EQ(stored("Tico(Clone)_CarColor"), "RGBA(1.000, 0.000, 0.000, 1.000)");
  EXPECT_EQ(stored("e36(Clone)_CarColor"), "RGBA(0.100, 0.200, 0.700, 1.000)");
  EXPECT_EQ(body_picker->color(), Color(0.1f, 0.2f, 0.7f, 1));
}

// The two values differ, 0.8 and 0.3, so a mix-up of the two material floats would show. The calls
// before any car must simply do nothing.
TEST_F(Pickers, MetallicAndGlossGoToTheBoundBody) {
  paint->Changemetalic(0.4f);  // nothing bound yet: no material to set
  paint->SetMat(0.4f);
  rt.instantiate(model("Tico", tico_body, wheels));
  // Cleared so that the warning looked for below can only come from the calls made while a car is
  // bound.
  rt.log().clear();
  paint->Changemetalic(0.8f);
  paint->SetMat(0.3f);
  EXPECT_EQ(tico_body->get_float("_Metallic"), 0.8f);
  EXPECT_EQ(tico_body->get_float("_Glossiness"), 0.3f);
  EXPECT_FALSE(wheels->has_float("_Metallic"));
  EXPECT_TRUE(rt.log().has(LogLevel::Warning, "MMM"));
}

// The picker outlives the car, and a pick made after the car is destroyed must not write under the
// name of a car that is gone.
TEST_F(Pickers, APickAfterTheBoundCarIsGoneStoresNothing) {
  SceneObject& car = rt.instantiate(model("Tico", tico_body, wheels));
  rt.destroy(car);
  body_picker->set_color(Color::blue());
  EXPECT_FALSE(prefs.has_key("Tico(Clone)_CarColor"));
}

// ---- Plates ------------------------------------------------------------------------------------

TEST(Plates, ShowTheStoredTextOrHideWhenPlatesAreOff) {
  // Only 1 hides the plates here: a missing key, 0 and 2 all show them. The label is filled in
  // even when hidden, as "Off" checks, and a single space is kept as it is instead of being
  // trimmed to nothing.
  const struct {
    const char* name;
    int aplate;  // -1: missing
    const char* text;  // null: missing
    bool shown;
    std::string label;
  } cases[] = {
      {"Missing", -1, nullptr, true, ""},      {"On", 0, "B 123 XYZ", true, "B 123 XYZ"},
      {"Off", 1, "B 123 XYZ", false, "B 123 XYZ"}, {"TwoIsOn", 2, "CJ 01 ABC", true, "CJ 01 ABC"},
      {"Blank", 0, " ", true, " "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime rt;
    // Each case has a fresh Runtime, so a key that isn't written is truly absent, and the keys are
    // written before the car is created.
    if (c.aplate >= 0) rt.prefs().set_int("aplate", c.aplate);
    if (c.text != nullptr) rt.prefs().set_string("inmatriculare", c.text);
    SceneObject& car = rt.instantiate(scenes::car_templates()[1]);
    rt.step(0.02);
    for (const char* plate : {"PlateFront", "PlateRear"}) {
      SceneObject* p = car.find_child(plate);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->active_self(), c.shown);
      EXPECT_EQ(p->get<Text>()->text, c.label);
    }
  }
}

// The text is stored after the car was created and no frame is run, so the plate can only get it
// from Changenumber.
TEST(Plates, ChangenumberShowsANewStoredText) {
  Runtime rt;
  SceneObject& car = rt.instantiate(scenes::car_templates()[0]);
  rt.prefs().set_string("inmatriculare", "TM 22 CAR");
  for (SceneObject* p : rt.find_all_with_tag("plate")) p->get<nrinmatriculare>()->Changenumber();
  EXPECT_EQ(car.find_child("PlateRear")->get<Text>()->text, "TM 22 CAR");
}

// ---- Spoilers and the exhaust smoke ----------------------------------------------------------

TEST(Spoilers, AtMostOneShowsAndANewCarStartsWithNone) {
  Runtime rt;
  SceneObject& car = rt.instantiate(scenes::car_templates()[2]);
  SceneObject& holder = *car.find_child("spoilare");
  // One spoiler is switched on before the first frame, so the "000" below proves that starting
  // hides it and not that it was hidden anyway.
  holder.child(0)->set_active(true);
  rt.step(0.02);  // started: all hidden
  // Gives one digit per child in order, so "001" means that the third spoiler alone is shown.
  auto shown = [&] {
    std::string out;
    for (std::size_t i = 0; i < holder.child_count(); ++i) out += holder.child(i)->active_self() ? "1" : "0";
    return out;
  };
  EXPECT_EQ(shown(), "000");
  spoilers& set = *holder.get<spoilers>();
  set.EnableSpoiler_bySlider(2);
  EXPECT_EQ(shown(), "001");
  set.EnableSpoiler_bySlider(0);
  EXPECT_EQ(shown(), "100");
  // The valid indices are 0 to 2. Both -1 and 3 leave the choice of 0 standing, which is why "100"
  // is expected after the two calls; for 3 there is also one message in the log.
  set.EnableSpoiler_bySlider(-1);
  set.EnableSpoiler_bySlider(3);
  EXPECT_EQ(shown(), "100");
  EXPECT_EQ(rt.log().count("spoilers: no spoiler 3 on spoilare (it has 3)"), 1u);
  set.Disable_all();
  EXPECT_EQ(shown(), "000");
}

// The smoke is looked up when the component starts, in the first frame, not when the car is
// created. It is the particle system on the exhaust's own object, and calls made before that find
// nothing to stop or play.
TEST(Exhaust, FindsItsSmokeWhenItStartsAndPlaysOrStopsIt) {
  Runtime rt;
  SceneObject& car = rt.instantiate(scenes::car_templates()[0]);
  GameExhaust& exhaust = *car.get_in_children<GameExhaust>();
  exhaust.Use_Smoke(false);  // not started: no smoke known yet, nothing happens
  rt.step(0.02);
  ASSERT_NE(exhaust.exaustobj.get(), nullptr);
  EXPECT_EQ(exhaust.exaustobj.get(), exhaust.object().get<ParticleSystem>());
  exhaust.Use_Smoke(false);
  EXPECT_FALSE(exhaust.exaustobj->is_playing());
  exhaust.Use_Smoke(true);
  EXPECT_TRUE(exhaust.exaustobj->is_playing());
}

}  // namespace

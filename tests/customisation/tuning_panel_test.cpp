// The tuning panel in map 1: its set-up from the car and the stored options, the tuning mode and
// the tuning service, its menus and pages, and that every handler is bound to a control.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "customisation/DataBasejok.h"
#include "customisation/GameExhaust.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderer.h"
#include "platform/vehicle/customization.h"
#include "platform/vehicle/dashboard.h"
#include "platform/vehicle/lists.h"
#include "tuning_rig.h"

namespace tuning_test {
namespace {

// Runs the tuning panel inside a simulated map 1 and compares what its controls, the camera, the
// car and the preference store then show. Set-up cases come from a table: each fills the store,
// opens the map, and reads one string shortly before and shortly after the panel's wait ends. The
// service tests instead open the map, tap buttons, move the car or change its fields, and check
// the result, often as a sequence of state strings. The last test needs no map and follows the
// runtime's panel slot through activation and destruction.
class Setup;

// What the set-up reads, and what shows it before and after the panel's 4 s wait.
struct SetupCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold just
  // letters, digits or underscores.
  const char* name;
  // Runs before the map opens, so even values read while the scene starts are already stored.
  std::function<void(PreferenceStore&)> store;
  // Called twice on the same running map, so it should read and not change anything. Its parameter
  // is why Setup is declared ahead: the fixture in turn takes SetupCase as its parameter type.
  std::function<std::string(Setup&)> observe;
  std::string before;  // at 3.9 s
  std::string after;   // at 4.1 s
};

// The using lines make the rig's members public here, because the table's lambdas and
// flame_material are not members and reach them through a Setup&.
class Setup : public TuningRig, public ::testing::WithParamInterface<SetupCase> {
 public:
  using TuningRig::at;
  using TuningRig::camera;
  using TuningRig::car;
  using TuningRig::car_object;
  using TuningRig::control;
  using TuningRig::panel;
  using TuningRig::prefs;
};

// fmt prints the shortest digits that give the same float back, so 0.7f reads "0.7" and 9 reads
// "9". The expected strings rely on this.
std::string text(float v) { return fmt::format("{}", v); }
// Without this overload a bool would convert to float and print as 1 or 0.
std::string text(bool b) { return b ? "on" : "off"; }

// Needs a car with an exhaust, since neither pointer is checked. It has the signature of
// SetupCase::observe, so one row passes it directly.
std::string flame_material(Setup& r) {
  const auto* exhaust = r.car_object()->get_in_children<GameExhaust>();
  const MaterialRef m = exhaust->flame_renderer()->material();
  return m ? m->name : "none";
}

// A row with two different strings shows what the set-up changes. A row with equal strings shows
// that the value was there before the wait, or that the set-up leaves it alone.
const SetupCase kSetupCases[] = {
    {"SteeringSpeedSliderFromTheStore", [](PreferenceStore& p) { p.set_float("steerSpeed", 2.5f); },
     [](Setup& r) { return text(r.control<Slider>(kCustomizer + "/ConfigurationMenu/Player/SteerSpeed").value()); },
     "1", "2.5"},
    {"FlameMaterialOfTheCar", [](PreferenceStore& p) { p.set_int("flamemate36(Clone)", 2); },
     [](Setup& r) { return text(r.control<Slider>(kCustomizer + "/WheelsMenu/ExhaustPage/FlameMaterial").value()) + " " + flame_material(r); },
     "0 none", "2 FlameGreen"},
    {"FlameMaterialMissingReadsTheFirst", [](PreferenceStore&) {}, flame_material, "none", "FlameOrange"},
    // The slider pulls it into its range, and its handler stores that.
    {"FlameMaterialOutsideTheListGoesThroughTheSlider",
     [](PreferenceStore& p) { p.set_int("flamemate36(Clone)", 2147483647); },
     [](Setup& r) { return flame_material(r) + " " + std::to_string(r.prefs.get_int("flamemate36(Clone)")); },
     "none 2147483647", "FlameGreen 2"},
    {"CameraDistanceAndHeight",
     [](PreferenceStore& p) {
       // Both numbers differ from the fitted 6.28 and 2, so a key that was not applied shows up in
       // the string.
       p.set_float("Cam_dist", 9);
       p.set_float("Cam_height", 3.5f);
     },
     // Until then the car's arrival fitted them to the e36.
     [](Setup& r) { return text(r.camera().tps_distance) + " " + text(r.camera().tps_height); }, "6.28 2", "9 3.5"},
    {"CameraDistanceZeroCountsAsUnset", [](PreferenceStore& p) { p.set_float("Cam_dist", 0); },
     [](Setup& r) { return text(r.camera().tps_distance); }, "6.28", "6.28"},
    {"DamagedCameraValuesCountAsUnset",
     [](PreferenceStore& p) {
       // One key gets NaN and the other infinity, so both kinds of non-finite value are covered.
       // NaN makes ordered comparisons false, so a plain range check may miss it.
       p.set_float("Cam_dist", std::numeric_limits<float>::quiet_NaN());
       p.set_float("Cam_height", std::numeric_limits<float>::infinity());
     },
     [](Setup& r) { return text(r.camera().tps_distance) + " " + text(r.camera().tps_height); }, "6.28 2", "6.28 2"},
    // The slider takes the damaged value as its least, and its handler stores that.
    {"DamagedFieldOfViewGoesThroughTheSlider",
     [](PreferenceStore& p) { p.set_float("ICAMfov", std::numeric_limits<float>::quiet_NaN()); },
     [](Setup& r) { return text(r.camera().hood_field_of_view) + " " + text(r.prefs.get_float("ICAMfov")); }, "30 30",
     "30 30"},
    {"AutoFocusOffOnlyAtOne", [](PreferenceStore& p) { p.set_int("cam_autofocus", 1); },
     [](Setup& r) { return text(r.camera().tps_auto_focus); }, "on", "off"},
    {"AutoFocusZeroLeavesTheScenes", [](PreferenceStore& p) { p.set_int("cam_autofocus", 0); },
     [](Setup& r) { return text(r.camera().tps_auto_focus); }, "on", "on"},
    {"FlameOptionOverridesTheRecord",
     [](PreferenceStore& p) {
       // Both keys hold 1, yet the flame reads on before the set-up and off after it: a 1 under
       // haveflames switches off, as a 1 under havesmokes does.
       p.set_int("e36(Clone)ExhaustFlame", 1);
       p.set_int("haveflames", 1);
     },
     [](Setup& r) { return text(r.car().exhaust_flame); }, "on", "off"},
    {"SmokeOptionOffStopsTheSmoke", [](PreferenceStore& p) { p.set_int("havesmokes", 1); },
     [](Setup& r) {
       // The toggle already reads off at 3.9 s while the smoke still plays, so the two halves are
       // read separately. The set-up changes just the second: "off on" becomes "off off".
       const auto* exhaust = r.car_object()->get_in_children<GameExhaust>();
       return text(r.control<Toggle>(kCustomizer + "/WheelsMenu/ExhaustPage/Smoke").is_on()) + " " +
              text(exhaust->exaustobj->is_playing());
     },
     "off on", "off off"},
    {"SmokeOptionStoredAsTwoStaysOn", [](PreferenceStore& p) { p.set_int("havesmokes", 2); },
     [](Setup& r) { return text(r.control<Toggle>(kCustomizer + "/WheelsMenu/ExhaustPage/Smoke").is_on()); }, "on",
     "on"},
    {"MetallicAndGlossSliders",
     [](PreferenceStore& p) {
       // Two different values, so swapped keys would give "0.2 0.7" instead of "0.7 0.2".
       p.set_float("e36(Clone)_ColorMetalic", 0.7f);
       p.set_float("e36(Clone)_ColorReflections", 0.2f);
     },
     [](Setup& r) {
       return text(r.control<Slider>(kCustomizer + "/ColorsMenu/Metallic").value()) + " " +
              text(r.control<Slider>(kCustomizer + "/ColorsMenu/Gloss").value());
     },
     "0 0.5", "0.7 0.2"},
    {"HoodFieldOfViewFromTheStoreAtOnce", [](PreferenceStore& p) { p.set_float("ICAMfov", 75); },
     [](Setup& r) {
       // Reads the camera and the slider together, since the stored 75 has to reach both before
       // the wait ends.
       return text(r.camera().hood_field_of_view) + " " +
              text(r.control<Slider>(kCustomizer + "/ConfigurationMenu/Player/HoodFOV").value());
     },
     "75 75", "75 75"},
    {"HoodFieldOfViewMissingKeepsTheScenes", [](PreferenceStore&) {},
     [](Setup& r) {
       return text(r.camera().hood_field_of_view) + " " +
              text(r.control<Slider>(kCustomizer + "/ConfigurationMenu/Player/HoodFOV").value());
     },
     "60 60", "60 60"},
};

// 3.9 s plus 0.2 s steps across the 4 s mark with 0.1 s to spare on each side.
TEST_P(Setup, ReadsItsKeysAfterFourSeconds) {
  GetParam().store(prefs);
  open_map(3.9);
  // Fatal on purpose: several observers use the car without a check and would crash if it had not
  // arrived.
  ASSERT_NE(car_object(), nullptr);
  EXPECT_EQ(GetParam().observe(*this), GetParam().before);
  run(0.2);
  EXPECT_EQ(GetParam().observe(*this), GetParam().after);
}

// GoogleTest finds this by argument-dependent lookup and prints the case name in its output.
// Without it, the struct would be shown as raw bytes.
void PrintTo(const SetupCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(Panel, Setup, ::testing::ValuesIn(kSetupCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Tuning mode and the tuning service -------------------------------------------------------

class Service : public TuningRig {
 protected:
  // Puts five facts in one line so that a test can collect snapshots and compare the whole
  // sequence at once. The dashboard is read even while the speedometer is hidden, and a view other
  // than Full prints as "tuning".
  std::string state() {
    return fmt::format("speedometer={} minimap={} panel={} control={} dashboard={}",
                       text(at("Canvas/Speedometer").active_self()), text(at("Canvas/Minimap").active_self()),
                       text(at(kCustomizer).active_self()), text(car().can_control),
                       at("Canvas/Speedometer").get<Dashboard>()->view == DashboardView::Full ? "full" : "tuning");
  }
  void frames(int n) { rt.run_frames(n, kFrame); }
};

// Takes five snapshots: at the start, inside the entry, after the close button, after a second
// visit without the exit, and after passing the exit. The log line counts the openings, so it must
// stay at 1 through the second visit and reach 2 at the end.
TEST_F(Service, EntryOpensTheModeTheCloseButtonClosesItAndTheExitRearmsIt) {
  open_map(1);
  std::vector<std::string> seen{state()};
  put_car({30, 0.45f, 10});  // inside the entry
  frames(2);
  seen.push_back(state());
  EXPECT_EQ(rt.log().count("GGGGGGGGGGG"), 1u);
  EXPECT_FALSE(at("World/TuningService/Entry").active_self());

  // A failed tap would leave the mode open and make each later snapshot meaningless, so the test
  // stops here.
  ASSERT_TRUE(control<Button>(kCustomizer + "/Close").tap());
  seen.push_back(state());

  put_car({30, 0.45f, 4});  // out, then in again without the exit: the spent entry does nothing
  frames(2);
  put_car({30, 0.45f, 10});
  frames(2);
  seen.push_back(state());
  EXPECT_EQ(rt.log().count("GGGGGGGGGGG"), 1u);

  put_car({30, 0.45f, 35});  // through the exit, then back in
  frames(2);
  EXPECT_TRUE(at("World/TuningService/Entry").active_self());
  put_car({30, 0.45f, 10});
  frames(2);
  seen.push_back(state());
  EXPECT_EQ(rt.log().count("GGGGGGGGGGG"), 2u);

  EXPECT_EQ(seen, (std::vector<std::string>{
                      "speedometer=on minimap=on panel=off control=on dashboard=full",
                      "speedometer=off minimap=off panel=on control=off dashboard=tuning",
                      // Nothing shows the minimap again in this map.
                      "speedometer=on minimap=off panel=off control=on dashboard=full",
                      "speedometer=on minimap=off panel=off control=on dashboard=full",
                      "speedometer=off minimap=off panel=on control=off dashboard=tuning",
                  }));
}

// The walker stands exactly on the entry with a body and a collider, so the entry staying unused
// cannot be put down to nothing touching it.
TEST_F(Service, TheWalkerDoesNotOpenIt) {
  open_map(1);
  SceneObject& walker = rt.create_object("Walker");
  walker.set_tag("character");
  walker.transform().set_position(at("World/TuningService/Entry").transform().position());
  walker.add<Rigidbody>();
  walker.add<BoxCollider>();
  frames(2);
  EXPECT_EQ(rt.log().count("GGGGGGGGGGG"), 0u);
  EXPECT_TRUE(at("World/TuningService/Entry").active_self());
}

TEST_F(Service, TheModeBeforeTheCarArrivesChangesNothing) {
  // Opens the scene without running it, so no car has arrived when the mode is asked for.
  rt.open_scene_now(kMap1);
  panel().SetCustomizationMode(true);
  EXPECT_TRUE(at("Canvas/Speedometer").active_self());
  EXPECT_FALSE(at(kCustomizer).active_self());
}

// ---- Menus and category pages ------------------------------------------------------------------

TEST_F(Service, MenusOpenOneAtATimeAndPagesSwapTheCategoryButtons) {
  open_map(1);
  const std::string menus[] = {"WheelsMenu", "ConfigurationMenu", "AssistsMenu", "ColorsMenu"};
  // Gives eleven digits: four for the menus in the order above, then seven for the buttons and
  // pages inside the wheels menu. active_self ignores parents, so the last seven keep their
  // meaning while that menu is hidden.
  auto shown = [&] {
    std::string out;
    for (const std::string& m : menus) out += at(kCustomizer + "/" + m).active_self() ? "1" : "0";
    for (const char* b : {"Wheel", "Exhaust", "Spoilers", "Title", "WheelsPage", "ExhaustPage", "SpoilersPage"})
      out += at(kCustomizer + "/WheelsMenu/" + b).active_self() ? "1" : "0";
    return out;
  };
  panel().SetCustomizationMode(true);
  std::vector<std::string> seen;
  // The order matters, since each tap starts from the state the last one left. Three taps on
  // WheelsButton show, hide and show the menu, and CloseMenus is tried from both the wheel page
  // and the spoiler page.
  for (const char* tap : {"ColorsButton", "WheelsButton", "WheelsButton", "WheelsButton", "WheelsMenu/Exhaust",
                          "WheelsMenu/ExhaustPage/Back", "WheelsMenu/Wheel", "CloseMenus", "WheelsButton",
                          "WheelsMenu/Wheel", "WheelsMenu/WheelsPage/Back", "WheelsMenu/Spoilers", "CloseMenus"}) {
    EXPECT_TRUE(control<Button>(kCustomizer + "/" + tap).tap()) << tap;
    seen.push_back(shown());
  }
  // One string per tap, split in two for reading; the compiler joins the halves. The wheel page
  // hides the spoiler button, so closing from there leaves "1101000", while closing from the
  // spoiler page, where that button is still on, gives "1111000".
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "0001" "1111000",  // colours
                      "1000" "1111000",  // wheels hides the others
                      "0000" "1111000",  // a shown menu hides only itself
                      "1000" "1111000",
                      "1000" "0100010",  // the exhaust page: the other two buttons and the row go
                      "1000" "1111000",  // its own back button brings them back
                      "1000" "1000100",  // the wheel page
                      "0000" "1101000",  // back to normal: the spoiler button keeps its state
                      "1000" "1101000",
                      "1000" "1000100",
                      "1000" "1111000",  // the wheel page's back button shows it again
                      "1000" "0010001",  // the spoiler page hides the wheel and exhaust buttons
                      "0000" "1111000",
                  }));
}

TEST_F(Service, TheViewSkyAndRadioButtonsFlipTheirPanels) {
  open_map(1);
  panel().SetCustomizationMode(true);
  for (auto [button, target] : {std::pair{"ViewButton", "ViewPanel"}, std::pair{"SkyButton", "SkyPanel"},
                                std::pair{"RadioButton", "RadioPanel"}}) {
    // Names the button in a failure message, as the three pairs share the same checks.
    SCOPED_TRACE(button);
    control<Button>(kCustomizer + "/" + button).tap();
    EXPECT_TRUE(at(kCustomizer + "/" + target).active_self());
    control<Button>(kCustomizer + "/" + button).tap();
    EXPECT_FALSE(at(kCustomizer + "/" + target).active_self());
  }
}

TEST_F(Service, CheckUIsShowsTheCarsValuesAndBiasedAsThree) {
  open_map(1);
  Customization& c = rt.service<Customization>();
  // The values go to the car through the service and its fields, not through the panel, so the
  // controls can show them only once CheckUIs has copied them.
  c.set_top_speed(&car(), 333);
  c.set_front_camber(&car(), -2);
  car().drivetrain_mode = DrivetrainMode::BIASED;
  car().nos = true;
  panel().CheckUIs();
  EXPECT_EQ(control<InputField>(kCustomizer + "/ConfigurationMenu/MaxSpeed").text(), "333");
  EXPECT_EQ(control<Slider>(kCustomizer + "/ConfigurationMenu/FrontCamber").value(), -2.0f);
  EXPECT_EQ(control<Dropdown>(kCustomizer + "/ConfigurationMenu/Drivetrain").value(), 3);
  EXPECT_EQ(car().drivetrain_mode, DrivetrainMode::BIASED);  // the dropdown's 3 changes nothing
  EXPECT_TRUE(control<Toggle>(kCustomizer + "/AssistsMenu/NOS").is_on());
}

// The controls' change events run their handlers, which apply the panel's clamps.
TEST_F(Service, CheckUIsRunsTheHandlersWithThePanelsClamps) {
  open_map(1);
  car().gear_shift_threshold = 0.3f;
  // Just the left rear spring is lowered, to half the panel's least value; both rear wheels must
  // read 10000 afterwards.
  car().rear_left_wheel.spring = 5000;
  panel().CheckUIs();
  EXPECT_EQ(car().gear_shift_threshold, 0.5f);
  EXPECT_EQ(car().rear_left_wheel.spring, 10000.0f);
  EXPECT_EQ(car().rear_right_wheel.spring, 10000.0f);
}

TEST_F(Service, ACarWithoutSpoilersHidesTheSpoilerButton) {
  rt.open_scene_now(kMap1);
  run(1);
  // The car is in after 1 s and the set-up is still to come, so the spoilers must go now. The next
  // 3.1 s then carry the clock to 4.1 s, past the set-up.
  rt.destroy_immediate(*car_object()->find_child("spoilare"));
  run(3.1);
  EXPECT_TRUE(rt.log().has(LogLevel::Info, "NO SPOILERS IN USE"));
  EXPECT_FALSE(at(kCustomizer + "/WheelsMenu/Spoilers").active_self());
  // A move of the spoiler slider finds nothing and changes nothing.
  control<Slider>(kCustomizer + "/WheelsMenu/SpoilersPage/Spoiler").set_value(1);
}

// At 1 s the set-up has not run, so the panel holds no spoiler set yet. The move to 2 finds the
// set and shows nothing; the move to 1 then shows child 1, and the skipped 2 is not applied late.
TEST_F(Service, BeforeTheSetUpTheFirstSpoilerMoveOnlyFindsTheSet) {
  open_map(1);
  Slider& spoiler = control<Slider>(kCustomizer + "/WheelsMenu/SpoilersPage/Spoiler");
  SceneObject& holder = *car_object()->find_child("spoilare");
  spoiler.set_value(2);
  EXPECT_FALSE(holder.child(2)->active_self());
  spoiler.set_value(1);
  EXPECT_TRUE(holder.child(1)->active_self());
  EXPECT_FALSE(holder.child(2)->active_self());
}

TEST_F(Service, WithoutACarTheSetUpAppliesNothing) {
  prefs.set_int("SpawnIndex", 99);  // no such car: nothing streams in
  prefs.set_float("Cam_dist", 9);
  prefs.set_int("havesmokes", 1);
  open_map(5);
  // 6 is neither the stored 9 nor the 6.28 that a car's arrival fits, so neither step touched the
  // camera.
  EXPECT_EQ(camera().tps_distance, 6.0f);
  EXPECT_EQ(prefs.get_int("havesmokes"), 1);
  EXPECT_FALSE(rt.log().has("NO SPOILERS IN USE"));
}

// The panel a car's registration brings up to date, kept in the runtime's slot.
TEST(FindPanel, TheKeptPanelIsDroppedWhenItGoesOrItsObjectIsInactive) {
  Runtime rt;
  EXPECT_EQ(RCC_CustomizerExample::find(rt), nullptr);
  SceneObject& first = rt.create_object("First");
  auto& a = first.add<RCC_CustomizerExample>();
  auto& b = rt.create_object("Second").add<RCC_CustomizerExample>();
  EXPECT_EQ(RCC_CustomizerExample::find(rt), &a);  // the one that woke first holds the slot
  first.set_active(false);
  EXPECT_EQ(RCC_CustomizerExample::find(rt), &b);
  first.set_active(true);
  EXPECT_EQ(RCC_CustomizerExample::find(rt), &b);  // kept while its object stays active
  // No frame runs between this call and the next find, so a panel marked for destruction must
  // already be passed over.
  rt.destroy(b.object());
  EXPECT_EQ(RCC_CustomizerExample::find(rt), &a);
  rt.destroy(first);
  EXPECT_EQ(RCC_CustomizerExample::find(rt), nullptr);
  // One built inactive has not woken: it neither holds the slot nor is found.
  SceneObject& later = rt.create_object("Later");
  // Must come before add: on an active object the panel would wake as it is added and could be
  // found.
  later.set_active(false);
  later.add<RCC_CustomizerExample>();
  EXPECT_EQ(RCC_CustomizerExample::find(rt), nullptr);
}

}  // namespace
}  // namespace tuning_test

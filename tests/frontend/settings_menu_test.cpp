// The settings panel of the menu scene: what its first opening applies from the store, and
// what its controls change.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "platform/audio/audio_listener.h"
#include "platform/core/runtime.h"
#include "platform/render/environment.h"
#include "platform/ui/controls.h"
#include "platform/ui/pack/saved_widgets.h"
#include "platform/vehicle/settings.h"
#include "scenes/catalog.h"

namespace {

using namespace platform;

// Tests write the store first, then call open_menu and open_settings in that order: the settings
// button exists only in the opened menu, and the panel applies stored values when it first opens.
class SettingsMenu : public ::testing::Test {
 protected:
  SettingsMenu() { scenes::register_all(rt); }
  void open_menu() {
    rt.open_scene_now(1);
    rt.step(0.02);
  }
  void open_settings() {
    tap("Canvas/MainMenu/Settings");
    rt.step(0.02);
  }
  // A failed ASSERT leaves this helper, not the test that called it, so the checks after a failed
  // tap still run.
  void tap(const std::string& path) {
    SceneObject* o = rt.find_path(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->get<Button>()->tap()) << path;
  }
  bool on(const std::string& path) const { return rt.find_path(path)->get<Toggle>()->is_on(); }
  // Builds one digit per toggle, in the order of the names given. For the frame rates "010" means
  // that F60 is on and the other two are off, so a single comparison also catches two toggles lit
  // together.
  std::string toggles(const char* group, std::initializer_list<const char*> names) const {
    std::string out;
    for (const char* n : names) out += on(std::string("Canvas/Settings/") + group + "/" + n) ? "1" : "0";
    return out;
  }
  std::string rates() const { return toggles("FrameRate", {"F30", "F60", "F90"}); }
  std::string qualities() const { return toggles("Quality", {"Q0", "Q1", "Q2", "Q3"}); }
  float alpha(const std::string& path) const { return rt.find_path(path)->get<Image>()->color.a; }
  int controller() { return static_cast<int>(rt.service<VehicleSettings>().mobile_controller()); }
  int level() { return rt.service<QualitySettings>().level(); }

  Runtime rt;
};

// None of the rate buttons gives 45, so finding it unchanged shows that opening the menu alone
// applied no stored or default rate.
TEST_F(SettingsMenu, ClosedPanelWritesNoKeyAndAppliesNothing) {
  rt.set_target_frame_rate(45);
  open_menu();
  for (const char* k : {"framerate", "graphics", "ReflectionSwitch", "ShadowSwitch", "GassSwitch",
                        "HorizontalSelector_controlertype", "HorizontalSelector_DriveMode", "soundMUIPSliderValue",
                        "RenderDistanceMUIPSliderValue"})
    EXPECT_FALSE(rt.prefs().has_key(k)) << k;
  EXPECT_EQ(rt.target_frame_rate(), 45);
}

// What the first opening applies, from what the store held before it.
struct StartCase {
  const char* name;
  // An empty optional leaves the key out of the store, which is a different case from a stored 0.
  std::optional<int> framerate, graphics, controller;
  std::optional<std::string> shadow, reflection;
  std::optional<float> sound;
  int want_fps;
  // One digit per toggle, as rates() builds it; "000" means that no toggle is lit.
  std::string want_rates;
  int want_level;
  std::string want_qualities;
  std::string want_reflection;
  ShadowQuality want_shadows;
  int want_controller;
  float want_volume;
};
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class SettingsStart : public SettingsMenu, public ::testing::WithParamInterface<StartCase> {};

// The order matters: stored values and the marker state must both be in place before the menu
// opens, because the widgets write their own first states while it starts and the panel applies
// the store when it opens.
TEST_P(SettingsStart, AppliesTheStoredChoices) {
  const auto& c = GetParam();
  auto& p = rt.prefs();
  if (c.framerate) p.set_int("framerate", *c.framerate);
  if (c.graphics) p.set_int("graphics", *c.graphics);
  if (c.controller) p.set_int("HorizontalSelector_controlertype", *c.controller);
  if (c.shadow) p.set_string("ShadowSwitch", *c.shadow);
  if (c.reflection) p.set_string("ReflectionSwitch", *c.reflection);
  if (c.sound) p.set_float("soundMUIPSliderValue", *c.sound);
  // What earlier code left, which unknown stored values must leave alone.
  rt.set_target_frame_rate(45);
  // Controller 3 and volume 0.5 are markers like the rate of 45. A case that expects to find one
  // of them again says that the stored value was not applied.
  rt.service<VehicleSettings>().set_mobile_controller(3);
  rt.service<AudioListener>().set_volume(0.5f);
  open_menu();
  open_settings();
  EXPECT_EQ(rt.target_frame_rate(), c.want_fps);
  EXPECT_EQ(rates(), c.want_rates);
  EXPECT_EQ(level(), c.want_level);
  EXPECT_EQ(qualities(), c.want_qualities);
  EXPECT_EQ(p.get_string("ReflectionSwitch"), c.want_reflection);
  EXPECT_EQ(rt.service<QualitySettings>().shadows(), c.want_shadows);
  EXPECT_EQ(controller(), c.want_controller);
  EXPECT_FLOAT_EQ(rt.service<AudioListener>().volume(), c.want_volume);
  // The highlighted tab has alpha 0.3 and the others 0, so the panel opens on its graphics tab.
  EXPECT_FLOAT_EQ(alpha("Canvas/Settings/Tabs/Graphics"), 0.3f);
  EXPECT_FLOAT_EQ(alpha("Canvas/Settings/Tabs/Controls"), 0.0f);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Stored choices are indexes. Rates 0, 1 and 2 give 30, 60 and 90; graphics 0 to 3 give levels 1
// to 4; controllers 0, 1 and 2 give 0, 2 and 3. Numbers outside these ranges light no toggle and
// leave the marker state. Graphics 0 also rewrites a stored reflection "true" as "false". Shadows
// need the exact text "true", so "yes" counts as off. The slider limits the volume: 7 becomes 1,
// and NaN becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsStart,
    ::testing::Values(
        // The widgets write their first states before the menu starts: reflection "false",
        // shadows "false", controller 0.
        StartCase{"FreshInstall", {}, {}, {}, {}, {}, {}, 30, "100", 2, "0100", "false", ShadowQuality::Disable, 0, 0.5f},
        StartCase{"HighChoices", 2, 3, 1, "true", "true", 0.25f, 90, "001", 4, "0001", "true", ShadowQuality::All, 2,
                  0.25f},
        StartCase{"LowQualityTurnsReflectionsOff", 1, 0, 2, "yes", "true", {}, 60, "010", 1, "1000", "false",
                  ShadowQuality::Disable, 3, 0.5f},
        // A damaged volume reaches the listener only as the sound slider's minimum.
        StartCase{"UnknownValuesChangeNothing", 5, 9, 3, {}, "true", kNaN, 45, "000", 2, "0000", "true",
                  ShadowQuality::Disable, 3, 0.0f},
        StartCase{"ExtremeValuesChangeNothing", INT_MAX, INT_MIN, -1, {}, "true", 7.0f, 45, "000", 2, "0000", "true",
                  ShadowQuality::Disable, 3, 1.0f}),
    [](const auto& i) { return std::string(i.param.name); });

// The store gets the button's index, not the rate: F60 stores 1 and F90 stores 2. The digit
// strings show that the earlier toggle goes out when another is chosen.
TEST_F(SettingsMenu, FrameRateButtonsStoreTheChoiceAndShowOneToggle) {
  open_menu();
  open_settings();
  tap("Canvas/Settings/FrameRate/F60");
  EXPECT_EQ(rt.target_frame_rate(), 60);
  EXPECT_EQ(rt.prefs().get_int("framerate"), 1);
  EXPECT_EQ(rates(), "010");
  tap("Canvas/Settings/FrameRate/F90");
  EXPECT_EQ(rates(), "001");
  EXPECT_EQ(rt.prefs().get_int("framerate"), 2);
}

TEST_F(SettingsMenu, QualityButtonsStoreLogAndReapply) {
  open_menu();
  open_settings();
  // The opening on an empty store left "false" here, so "true" is written by hand. Q2 must then
  // keep it and Q0 must turn it off, which shows that the lowest quality alone forces the change.
  rt.prefs().set_string("ReflectionSwitch", "true");
  tap("Canvas/Settings/Quality/Q2");
  EXPECT_TRUE(rt.log().contains("TOGGLE"));
  EXPECT_EQ(rt.prefs().get_int("graphics"), 2);
  // The level is one above the stored index: Q2 stores 2 and gives level 3, Q0 gives level 1.
  EXPECT_EQ(level(), 3);
  EXPECT_EQ(qualities(), "0010");
  EXPECT_EQ(rt.prefs().get_string("ReflectionSwitch"), "true");
  tap("Canvas/Settings/Quality/Q0");
  EXPECT_EQ(level(), 1);
  EXPECT_EQ(rt.prefs().get_string("ReflectionSwitch"), "false");
}

// Clicking the switch gives HardOnly, while the HighChoices start case, with "true" already
// stored, ends at All. The two paths set different shadow modes and must not be merged without
// care.
TEST_F(SettingsMenu, ShadowSwitchGivesHardShadowsOnly) {
  open_menu();
  open_settings();
  ASSERT_TRUE(rt.find_path("Canvas/Settings/Shadow")->get<SavedSwitch>()->click());
  EXPECT_EQ(rt.service<QualitySettings>().shadows(), ShadowQuality::HardOnly);
  EXPECT_EQ(rt.prefs().get_string("ShadowSwitch"), "true");
}

// The selector starts at index 0, so one step gives 1. The log and the store carry that index,
// while the vehicle settings receive the mapped controller 2.
TEST_F(SettingsMenu, ControllerSelectorLogsAndApplies) {
  open_menu();
  open_settings();
  tap("Canvas/Settings/controlertype/Next");
  EXPECT_TRUE(rt.log().contains("mobileControler1"));
  EXPECT_EQ(controller(), 2);
  EXPECT_EQ(rt.prefs().get_int("HorizontalSelector_controlertype"), 1);
}

TEST_F(SettingsMenu, ControlsTabReappliesTheControllerLater) {
  open_menu();
  open_settings();
  tap("Canvas/Settings/Tabs/Sound");
  // Writing the store directly goes round the selector's own handler, so the controller can change
  // only if something reads the key again.
  rt.prefs().set_int("HorizontalSelector_controlertype", 2);
  for (int i = 0; i < 20; ++i) rt.step(0.02);
  EXPECT_EQ(controller(), 0);  // other tabs start no routine
  tap("Canvas/Settings/Tabs/Controls");
  EXPECT_FLOAT_EQ(alpha("Canvas/Settings/Tabs/Controls"), 0.3f);
  EXPECT_FLOAT_EQ(alpha("Canvas/Settings/Tabs/Sound"), 0.0f);
  // Nine frames of 0.02 s make 0.18 s and must change nothing; two more make 0.22 s and must have
  // applied index 2 as controller 3. The delay therefore lies between them, and neither check sits
  // on a frame that rounding could move.
  for (int i = 0; i < 9; ++i) rt.step(0.02);
  EXPECT_EQ(controller(), 0);
  for (int i = 0; i < 2; ++i) rt.step(0.02);
  EXPECT_EQ(controller(), 3);
}

TEST_F(SettingsMenu, GearVolumeProjectorAndLink) {
  open_menu();
  open_settings();
  tap("Canvas/Settings/geartype/Next");
  EXPECT_EQ(rt.prefs().get_int("HorizontalSelector_geartype"), 1);
  // The gear selector logs its bare index, so the newest log line must be exactly "1".
  EXPECT_EQ(rt.log().lines().back().text, "1");
  // One slider change must reach both the listener and the store, otherwise the volume heard now
  // and the one applied at the next start would differ.
  rt.find_path("Canvas/Settings/sound")->get<Slider>()->set_value(0.3f);
  EXPECT_FLOAT_EQ(rt.service<AudioListener>().volume(), 0.3f);
  EXPECT_FLOAT_EQ(rt.prefs().get_float("soundMUIPSliderValue"), 0.3f);
  auto* projector = rt.find_path("Canvas/Settings/LightProjector")->get<Toggle>();
  // The toggle is set both ways, since checking one direction could pass on a value that was
  // already there.
  projector->set_is_on(true);
  EXPECT_TRUE(rt.service<VehicleSettings>().light_projector);
  projector->set_is_on(false);
  EXPECT_FALSE(rt.service<VehicleSettings>().light_projector);
  tap("Canvas/Settings/Privacy");
  ASSERT_EQ(rt.opened_urls().size(), 1u);
}

struct FpsCase {
  const char* name;
  std::optional<int> stored;
  const char* tap;  // or null
  // Empty means that the key must still be absent after the panel has opened.
  std::optional<int> want_key;
  // Expected alphas of the F30, F60 and F90 images, in that order.
  float want[3];
};
void PrintTo(const FpsCase& c, std::ostream* os) { *os << c.name; }

class OlderFps : public SettingsMenu, public ::testing::WithParamInterface<FpsCase> {};

TEST_P(OlderFps, HighlightsAndStoresWithoutChangingTheRate) {
  const auto& c = GetParam();
  if (c.stored) rt.prefs().set_int("fps", *c.stored);
  rt.set_target_frame_rate(45);
  open_menu();
  open_settings();
  // Opening the panel applies the separate "framerate" key, which gives 30 on an empty store. The
  // marker is therefore set again, so that the last check concerns this older group of buttons
  // alone.
  rt.set_target_frame_rate(45);
  if (c.tap) tap(std::string("Canvas/Settings/OlderFps/") + c.tap);
  if (c.want_key)
    EXPECT_EQ(rt.prefs().get_int("fps", -1), *c.want_key);
  else
    EXPECT_FALSE(rt.prefs().has_key("fps"));
  int i = 0;
  for (const char* b : {"F30", "F60", "F90"})
    EXPECT_FLOAT_EQ(alpha(std::string("Canvas/Settings/OlderFps/") + b), c.want[i++]) << b;
  EXPECT_EQ(rt.target_frame_rate(), 45);
}

// This key holds the rate itself, not an index. A known rate keeps its own button at alpha 1 and
// dims the other two to 0.3. A missing key and the unknown 45 leave the three at 1, and neither
// case writes the key. Tap90 starts from 60 and must replace it with 90.
INSTANTIATE_TEST_SUITE_P(Cases, OlderFps,
                         ::testing::Values(FpsCase{"MissingHighlights60Only", {}, nullptr, {}, {1, 1, 1}},
                                           FpsCase{"Stored30", 30, nullptr, 30, {1, 0.3f, 0.3f}},
                                           FpsCase{"UnknownChangesNothing", 45, nullptr, 45, {1, 1, 1}},
                                           FpsCase{"Tap90", 60, "F90", 90, {0.3f, 0.3f, 1}}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace

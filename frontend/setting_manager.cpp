/*
 * Carries settings from the preference store to the runtime, quality, vehicle and audio services,
 * and keeps each group of toggles showing one choice by clearing the group before lighting a
 * member. Frame rate and graphics handlers also store their choice, and graphics then goes back
 * through the set-up method so both paths apply it alike. The shadow, light projector, controller
 * and volume handlers change only the running service. Controller choices go through one table in
 * both set-up and handler.
 */
#include "frontend/setting_manager.h"

#include <cmath>
#include <string>

#include "common/names.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/runtime.h"
#include "platform/render/environment.h"
#include "platform/ui/controls.h"
#include "platform/vehicle/settings.h"

using namespace platform;

namespace {
constexpr std::string_view kGraphics = "graphics";
constexpr std::string_view kGeartype = "HorizontalSelector_geartype";
constexpr float kChosenTabAlpha = 0.3f;
constexpr float kTabRefreshSeconds = 0.2f;

// The selector's choices 0, 1, 2 name the touch buttons, the wheel and the joystick; tilt
// steering is never offered.
constexpr int kControllerOfChoice[] = {0, 2, 3};
}  // namespace

// Shadows are set after the quality level, so the stored switch has the last word should a level
// bring its own shadow setting.
void setting_manager::on_start() {
  Setup_Framerate();
  Setup_Graphics();
  Setup_Shadows();
  Setup_MobileControler();
  LoadVolume();
  set_tab_alpha(0, kChosenTabAlpha);
}

// ---- Set-up from the store ---------------------------------------------------------------------

void setting_manager::Setup_Framerate() {
  // Clearing comes before the range test, so a stored choice outside 0..2 leaves every toggle off
  // and the frame rate as it was.
  all_off(frameratetogle);
  const int choice = rt().prefs().get_int(pref::framerate, 0);
  constexpr int kRates[] = {30, 60, 90};
  if (choice < 0 || choice > 2) return;
  rt().set_target_frame_rate(kRates[choice]);
  turn_on(frameratetogle, choice);
}

void setting_manager::Setup_Graphics() {
  all_off(graphicstogle);
  const int choice = rt().prefs().get_int(kGraphics, 1);
  if (choice < 0 || choice > 3) return;
  // Choices 0..3 become quality levels 1..4. With nothing stored, choice 1 applies: level 2, with
  // reflections switched off below.
  rt().service<QualitySettings>().set_level(choice + 1);
  turn_on(graphicstogle, choice);
  // The two lowest choices cannot afford reflections, whatever the switch said.
  if (choice <= 1) rt().prefs().set_string(pref::ReflectionSwitch, "false");
}

void setting_manager::Setup_Shadows() {
  // Any text other than exactly "true" disables shadows.
  const bool on = rt().prefs().get_string("ShadowSwitch") == "true";
  rt().service<QualitySettings>().set_shadows(on ? ShadowQuality::All : ShadowQuality::Disable);
}

void setting_manager::Setup_MobileControler() {
  const int choice = rt().prefs().get_int(pref::HorizontalSelector_controlertype, 0);
  if (choice < 0 || choice > 2) return;
  rt().service<VehicleSettings>().set_mobile_controller(kControllerOfChoice[choice]);
}

void setting_manager::LoadVolume() {
  constexpr std::string_view kSound = "soundMUIPSliderValue";
  // Without a stored volume the listener keeps the one it has.
  if (!rt().prefs().has_key(kSound)) return;
  const float v = rt().prefs().get_float(kSound, rt().service<AudioListener>().volume());
  if (std::isnan(v)) return;  // a damaged value must not silence or poison the listener
  rt().service<AudioListener>().set_volume(v);
}

// ---- Handlers ----------------------------------------------------------------------------------

void setting_manager::Set_framerate(int framevalue) {
  all_off(frameratetogle);
  rt().set_target_frame_rate(framevalue);
  // The store holds the position in Setup_Framerate's table, not the rate: 60 is saved as 1, which
  // the next start turns back into 60.
  const int choice = framevalue == 90 ? 2 : framevalue == 60 ? 1 : framevalue == 30 ? 0 : -1;
  if (choice < 0) return;  // any other rate lasts only until the next set-up
  rt().prefs().set_int(pref::framerate, choice);
  turn_on(frameratetogle, choice);
}

void setting_manager::Set_Graphics(int level) {
  all_off(graphicstogle);
  rt().log().info("TOGGLE");
  rt().prefs().set_int(kGraphics, level);
  // Set-up reads back the level just stored, so the store must be written first. It also lights
  // the toggle and, for levels 0 and 1, turns the reflection switch off.
  Setup_Graphics();
}

void setting_manager::Set_Shadow(bool state) {
  rt().service<QualitySettings>().set_shadows(state ? ShadowQuality::HardOnly : ShadowQuality::Disable);
}

void setting_manager::Set_LightProjector(bool state) { rt().service<VehicleSettings>().light_projector = state; }

void setting_manager::SetMobileControlerType(int index) {
  rt().log().info("mobileControler" + std::to_string(index));
  // The table has three entries, so this test must stay ahead of the lookup; index 2 gives
  // controller 3, while 3 is logged and changes nothing.
  if (index < 0 || index > 2) return;
  rt().service<VehicleSettings>().set_mobile_controller(kControllerOfChoice[index]);
}

void setting_manager::SetGearType(int index) {
  rt().prefs().set_int(kGeartype, index);
  rt().log().info(std::to_string(rt().prefs().get_int(kGeartype, 0)));
}

void setting_manager::SetVolume(Ref<Slider> slider) {
  if (Slider* s = slider.get()) rt().service<AudioListener>().set_volume(s->value());
}

void setting_manager::Change_SettingsMenu(int index) {
  // Every tab is cleared first, so an index outside the list ends with no tab highlighted.
  for (int i = 0; i < static_cast<int>(topbtn.size()); ++i) set_tab_alpha(i, 0);
  set_tab_alpha(index, kChosenTabAlpha);
  if (index == 1) start_routine(TarziuUpdate(kTabRefreshSeconds));
}

void setting_manager::OpenLink(std::string link) { rt().open_url(std::move(link)); }

// The controller tab's selector may still be writing its key when the tab opens.
Routine setting_manager::TarziuUpdate(float time) {
  co_await wait_seconds(time);
  Setup_MobileControler();
}

// ---- Controls ----------------------------------------------------------------------------------

void setting_manager::all_off(const std::vector<Ref<SceneObject>>& toggles) {
  // Empty references and objects without a Toggle are passed over, so a partly wired menu still
  // works.
  for (const auto& t : toggles)
    if (SceneObject* o = t.get())
      if (Toggle* tg = o->get<Toggle>()) tg->set_is_on(false);
}

void setting_manager::turn_on(const std::vector<Ref<SceneObject>>& toggles, int i) {
  // A list shorter than its choices is allowed: with two toggles wired, choice 2 still takes
  // effect but lights nothing.
  if (i < 0 || static_cast<std::size_t>(i) >= toggles.size()) return;
  if (SceneObject* o = toggles[static_cast<std::size_t>(i)].get())
    if (Toggle* tg = o->get<Toggle>()) tg->set_is_on(true);
}

void setting_manager::set_tab_alpha(int i, float alpha) {
  if (i < 0 || static_cast<std::size_t>(i) >= topbtn.size()) return;
  // Only the alpha changes, so the button image keeps its own colour.
  if (SceneObject* o = topbtn[static_cast<std::size_t>(i)].get())
    if (Image* img = o->get<Image>()) img->color.a = alpha;
}

// The menu scene's settings panel, inactive until the main menu's Settings button opens it, so
// its widgets first wake (and first write their keys) at that opening.
//   Canvas/MainMenu/Settings                                  opens the panel
//   Canvas/Settings/Tabs/Graphics, Controls, Sound            the tabs
//   Canvas/Settings/FrameRate/F30, F60, F90                   buttons, each showing a toggle
//   Canvas/Settings/Quality/Q0..Q3                            buttons, each showing a toggle
//   Canvas/Settings/<selector>/Prev, Next                     controlertype, DriveMode, Character, geartype
//   Canvas/Settings/sound, RenderDistance, GrassDistance, TreeDistance   saved sliders
//   Canvas/Settings/Manual, Reflection, Shadow, Gass          saved switches
//   Canvas/Settings/LightProjector                            a toggle with togleEvents
//   Canvas/Settings/OlderFps/F30, F60, F90                    fpsmeneger's buttons
//   Canvas/Settings/Privacy, Close

#include "frontend/fpsmeneger.h"
#include "frontend/setting_manager.h"
#include "frontend/togleEvents.h"
#include "platform/ui/bind.h"
#include "platform/ui/pack/saved_widgets.h"
#include "scenes/menu_scene.h"
#include "scenes/scene_util.h"

using namespace platform;

namespace scenes {

namespace {

constexpr const char* kPrivacyLink = "https://cargame.example/privacy";

// A saved selector with its label and its two step buttons; saving on, default 0, no start events.
SavedSelector& selector(Runtime& rt, SceneObject& panel, const char* save_key, std::vector<const char*> titles) {
  SceneObject& o = object(rt, save_key, &panel);
  auto& sel = o.add<SavedSelector>();
  sel.save_key = save_key;
  sel.label = o.add<Text>();
  for (const char* t : titles) sel.options.push_back({t, {}});
  UI_BIND(button(rt, "Prev", o).on_click, sel, SavedSelector, previous);
  UI_BIND(button(rt, "Next", o).on_click, sel, SavedSelector, forward);
  return sel;
}

// A saved slider on its own object, tagged with its save name.
Slider& slider(Runtime& rt, SceneObject& panel, const char* name, float lo, float hi, float value, bool whole) {
  SceneObject& o = object(rt, name, &panel);
  o.set_tag(name);
  auto& s = o.add<Slider>();
  s.set_whole_numbers(whole);
  s.set_min_value(lo);
  s.set_max_value(hi);
  s.set_value(value);
  o.add<SavedSlider>();
  return s;
}

SavedSwitch& saved_switch(Runtime& rt, SceneObject& panel, const char* name) {
  SceneObject& o = object(rt, name, &panel);
  o.set_tag(name);
  return o.add<SavedSwitch>();
}

// A button that shows a toggle: the menu sets the toggle; the button calls the handler.
Button& shown_toggle_button(Runtime& rt, SceneObject& group, std::string_view name,
                            std::vector<Ref<SceneObject>>& toggles) {
  Button& b = button(rt, name, group);
  b.object().add<Toggle>();
  toggles.emplace_back(b.object());
  return b;
}

}  // namespace

void add_menu_settings(MenuScene& menu) {
  Runtime& rt = *menu.rt;
  SceneObject& panel = object(rt, "Settings", menu.canvas, false);
  auto& settings = panel.add<setting_manager>();

  SceneObject& tabs = object(rt, "Tabs", &panel);
  int tab = 0;
  for (const char* name : {"Graphics", "Controls", "Sound"}) {
    Button& b = button(rt, name, tabs);
    b.object().add<Image>().color.a = 0;
    settings.topbtn.emplace_back(b.object());
    UI_BIND(b.on_click, settings, setting_manager, Change_SettingsMenu, tab++);
  }

  // The buttons' names written out rather than formatted at every menu build.
  struct Choice {
    const char* name;
    int value;
  };
  SceneObject& rates = object(rt, "FrameRate", &panel);
  for (const Choice& c : {Choice{"F30", 30}, Choice{"F60", 60}, Choice{"F90", 90}})
    UI_BIND(shown_toggle_button(rt, rates, c.name, settings.frameratetogle).on_click, settings, setting_manager,
            Set_framerate, c.value);
  SceneObject& quality = object(rt, "Quality", &panel);
  for (const Choice& c : {Choice{"Q0", 0}, Choice{"Q1", 1}, Choice{"Q2", 2}, Choice{"Q3", 3}})
    UI_BIND(shown_toggle_button(rt, quality, c.name, settings.graphicstogle).on_click, settings, setting_manager,
            Set_Graphics, c.value);

  auto& controller = selector(rt, panel, "controlertype", {"Buttons", "Steering wheel", "Joystick"});
  UI_BIND(controller.on_value_changed, settings, setting_manager, SetMobileControlerType);
  selector(rt, panel, "DriveMode", {"Standard", "Sport", "Drift"});
  selector(rt, panel, "Character", {"First person", "Third person"});
  auto& gear = selector(rt, panel, "geartype", {"Automatic", "Manual"});
  UI_BIND(gear.on_value_changed, settings, setting_manager, SetGearType);

  Slider& sound = slider(rt, panel, "sound", 0, 1, 1, false);
  UI_BIND(sound.on_value_changed, settings, setting_manager, SetVolume, Ref<Slider>(sound));
  slider(rt, panel, "RenderDistance", 100, 1000, 400, true);
  slider(rt, panel, "GrassDistance", 0, 100, 40, true);
  slider(rt, panel, "TreeDistance", 50, 1000, 300, true);

  saved_switch(rt, panel, "Manual");
  saved_switch(rt, panel, "Reflection");
  UI_BIND(saved_switch(rt, panel, "Shadow").on_value_changed, settings, setting_manager, Set_Shadow);
  saved_switch(rt, panel, "Gass");

  SceneObject& projector = object(rt, "LightProjector", &panel);
  auto& projector_toggle = projector.add<Toggle>();
  auto& projector_events = projector.add<togleEvents>();
  UI_BIND(projector_toggle.on_value_changed, projector_events, togleEvents, OnVAlueChanged);
  UI_BIND(projector_events.on_truevalue, settings, setting_manager, Set_LightProjector, true);
  UI_BIND(projector_events.on_falsevalue, settings, setting_manager, Set_LightProjector, false);

  SceneObject& older = object(rt, "OlderFps", &panel);
  auto& fps = older.add<fpsmeneger>();
  Button& f30 = button(rt, "F30", older);
  Button& f60 = button(rt, "F60", older);
  Button& f90 = button(rt, "F90", older);
  for (Button* b : {&f30, &f60, &f90}) fps.grafica.emplace_back(b->object().add<Image>());
  UI_BIND(f30.on_click, fps, fpsmeneger, F30);
  UI_BIND(f60.on_click, fps, fpsmeneger, F60);
  UI_BIND(f90.on_click, fps, fpsmeneger, F90);

  UI_BIND(button(rt, "Privacy", panel).on_click, settings, setting_manager, OpenLink, std::string(kPrivacyLink));
  UI_BIND(button(rt, "Settings", *menu.main_menu).on_click, panel, SceneObject, set_active, true);
  UI_BIND(button(rt, "Close", panel).on_click, panel, SceneObject, set_active, false);
}

}  // namespace scenes

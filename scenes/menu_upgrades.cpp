// The menu scene's upgrades page: a row per track (its colour image, level, price and buy
// button), a confirm panel per track and the not-enough panel. The garage's upgrades button
// opens it.
#include "garage/upgrade_logic.h"
#include "platform/ui/controls.h"
#include "scenes/game_data.h"
#include "scenes/menu_scene.h"
#include "scenes/scene_util.h"

using namespace platform;

namespace scenes {

namespace {

// Builds the upgrades page, hidden under the menu's canvas, and wires it to one upgrade_logic
// component. That component gets the row labels and confirm panels to work on, and the buttons
// made here call its handlers. Row carries one track's labels and buy button from track_row to
// that wiring. The open button first activates the page and then calls OpenCarUpgrades, while the
// panels that only show or hide are bound straight to set_active.
struct Row {
  Text* level;
  Text* price;
  Button* buy;
};

// The name serves twice, as the object's name under the page and as the text its Name label shows.
Row track_row(Runtime& rt, const char* name, SceneObject& page) {
  SceneObject& row = object(rt, name, &page);
  row.add<Image>();  // takes the track's colour: white, or the page's max colour at the last level
  label(rt, "Name", row, name);
  return {&label(rt, "Level", row), &label(rt, "Price", row), &button(rt, "Buy", row)};
}

}  // namespace

void add_menu_upgrades(MenuScene& menu) {
  Runtime& rt = *menu.rt;
  // The component sits on an active root object of its own, so hiding the page does not deactivate
  // it.
  auto& u = object(rt, "UpgradeLogic").add<upgrade_logic>();
  u.data = game_data(rt);
  u.maxcolor = Color(1.0f, 0.84f, 0.0f, 1.0f);

  SceneObject& page = object(rt, "Upgrades", menu.canvas, false);
  const Row torque = track_row(rt, "Torque", page);
  const Row speed = track_row(rt, "TopSpeed", page);
  const Row brake = track_row(rt, "Brake", page);
  u.torquelevel = torque.level;
  u.torqueprice = torque.price;
  u.speedlevel = speed.level;
  u.speedprice = speed.price;
  u.breaklevel = brake.level;
  u.breakprice = brake.price;
  UI_BIND(torque.buy->on_click, u, upgrade_logic, TorqueUPbutton);
  UI_BIND(speed.buy->on_click, u, upgrade_logic, SpeedUPbutton);
  UI_BIND(brake.buy->on_click, u, upgrade_logic, BreakUpbutton);

  auto confirm_panel = [&](const char* name) -> SceneObject& {
    SceneObject& panel = object(rt, name, &page, false);
    label(rt, "Question", panel, "Buy this level?");
    return panel;
  };
  SceneObject& accel = confirm_panel("TorqueConfirm");
  SceneObject& top = confirm_panel("TopSpeedConfirm");
  SceneObject& brakes = confirm_panel("BrakeConfirm");
  u.accelpanel = accel;
  u.speedPanel = top;
  u.breakpanel = brakes;
  // Yes closes its question whatever the answer; No only closes it.
  Button& torque_yes = button(rt, "Yes", accel);
  UI_BIND(torque_yes.on_click, u, upgrade_logic, TorqueAccepted);
  Button& speed_yes = button(rt, "Yes", top);
  UI_BIND(speed_yes.on_click, u, upgrade_logic, SpeedAccepted);
  Button& brake_yes = button(rt, "Yes", brakes);
  UI_BIND(brake_yes.on_click, u, upgrade_logic, BreakAccepted);
  // Each accept handler is already bound to its Yes button above, so the call that hides the panel
  // is added after it.
  for (auto [yes, panel] : {std::pair{&torque_yes, &accel}, std::pair{&speed_yes, &top}, std::pair{&brake_yes, &brakes}}) {
    UI_BIND(yes->on_click, *panel, SceneObject, set_active, false);
    UI_BIND(button(rt, "No", *panel).on_click, *panel, SceneObject, set_active, false);
  }

  SceneObject& too_few = object(rt, "NotEnough", &page, false);
  label(rt, "Message", too_few, "Not enough trophies");
  // The component only raises an event when trophies run short; it holds no pointer to this panel.
  UI_BIND(u.on_noenoughttrophee, too_few, SceneObject, set_active, true);
  UI_BIND(button(rt, "Ok", too_few).on_click, too_few, SceneObject, set_active, false);

  UI_BIND(button(rt, "Close", page).on_click, page, SceneObject, set_active, false);
  // The garage must already be built for the button to land in it; otherwise the button goes on
  // the canvas.
  SceneObject* garage = rt.find_path("Canvas/Garage");
  Button& open = button(rt, "Upgrades", garage != nullptr ? *garage : *menu.canvas);
  UI_BIND(open.on_click, page, SceneObject, set_active, true);
  UI_BIND(open.on_click, u, upgrade_logic, OpenCarUpgrades);
}

}  // namespace scenes

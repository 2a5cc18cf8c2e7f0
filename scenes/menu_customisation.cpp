// The menu scene's customisation: the paint and rim pickers on "meneger", on a colour panel that
// the garage's paint button opens, and `uimeneger`, which holds the menu camera still meanwhile.
// Binding a preview leaves the pickers where the player left them.
#include <functional>

#include "customisation/FCP_ExampleScript.h"
#include "customisation/culoareroti.h"
#include "customisation/uimeneger.h"
#include "frontend/rotatecameramenu.h"
#include "platform/colorpicker/color_picker.h"
#include "scenes/customisation.h"
#include "scenes/menu_scene.h"
#include "scenes/scene_util.h"

using namespace platform;

namespace scenes {

void add_menu_customisation(MenuScene& menu) {
  Runtime& rt = *menu.rt;
  SceneObject& panel = object(rt, "ColorPanel", menu.canvas, false);
  auto& paint = menu.meneger->add<FCP_ExampleScript>();
  paint.getStartingColorFromMaterial = false;
  paint.fcp = object(rt, "BodyColor", &panel).add<ColorPicker>();
  auto& rims = menu.meneger->add<culoareroti>();
  rims.getStartingColorFromMaterial = false;
  rims.fcp = object(rt, "RimColor", &panel).add<ColorPicker>();

  // The camera holds still while the panel is open, so a drag on a picker only picks.
  auto& ui = object(rt, "uimeneger").add<uimeneger>();
  if (menu.orbit != nullptr) ui.rotatecameramenu = *menu.orbit;
  SceneObject* garage = rt.find_path("Canvas/Garage");
  Button& open = button(rt, "Paint", garage != nullptr ? *garage : *menu.canvas);
  UI_BIND(open.on_click, panel, SceneObject, set_active, true);
  UI_BIND(open.on_click, ui, uimeneger, Changecolorbuton);
  Button& close = button(rt, "Close", panel);
  UI_BIND(close.on_click, panel, SceneObject, set_active, false);
  UI_BIND(close.on_click, ui, uimeneger, close);
}

}  // namespace scenes

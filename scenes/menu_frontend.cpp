// The menu scene's front end: play through the loading screen, or open map 4 directly; the
// older car index, a menu reload and the radio link.
#include "frontend/loadingscreen.h"
#include "frontend/loadinscreen.h"
#include "frontend/menulogic.h"
#include "scenes/menu_scene.h"
#include "scenes/scene_util.h"

using namespace platform;

namespace scenes {

void add_menu_frontend(MenuScene& menu) {
  Runtime& rt = *menu.rt;
  SceneObject& loading = object(rt, "LoadingScreen", menu.canvas, false);
  Image& background = object(rt, "Background", &loading).add<Image>();
  Image& bar = object(rt, "ProgressBar", &loading).add<Image>();
  bar.set_fill_amount(0);

  SceneObject& logic = object(rt, "MenuLogic");
  auto& screen = logic.add<loadinscreen>();
  screen.sceneToLoad = 2;
  screen.screenloader = loading;
  screen.progressBar = bar;
  screen.loadinscreenimage = background;
  screen.loadingimagines = {make_sprite("loading_road"), make_sprite("loading_garage")};
  auto& links = logic.add<menulogic>();
  // The panel covers the menu while the map loads; taps on it reach its own empty handler.
  Button& panel = loading.add<Button>();
  UI_BIND(panel.on_click, loading.add<loadingscreen>(), loadingscreen, LoadingPanell);

  UI_BIND(button(rt, "Play", *menu.main_menu).on_click, screen, loadinscreen, LoadScene);
  UI_BIND(button(rt, "Transfagarasan", *menu.main_menu).on_click, screen, loadinscreen, Loadtransfagarasan);
  UI_BIND(button(rt, "OlderCar", *menu.main_menu).on_click, links, menulogic, click);
  UI_BIND(button(rt, "Reload", *menu.main_menu).on_click, links, menulogic, Startus);

  // The radio link, shown on start and stored when the player ends editing it.
  InputField& link = object(rt, "RadioLink", menu.main_menu).add<InputField>();
  links.Links.emplace_back(link);
  UI_BIND(link.on_end_edit, links, menulogic, SaveLinks, Ref<InputField>(link));
}

}  // namespace scenes

// The menu scene's front end: play through the loading screen, or open map 4 directly.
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
  logic.add<menulogic>();
  loading.add<loadingscreen>();

  UI_BIND(button(rt, "Play", *menu.main_menu).on_click, screen, loadinscreen, LoadScene);
  UI_BIND(button(rt, "Transfagarasan", *menu.main_menu).on_click, screen, loadinscreen, Loadtransfagarasan);
}

}  // namespace scenes

// Build 1, the menu scene: main menu, loading screen, and the places of the later panels.
#include "scenes/menu_scene.h"

#include "common/names.h"
#include "scenes/ads_scenes.h"
#include "scenes/customisation.h"
#include "scenes/scene_util.h"
#include "scenes/scenes.h"

using namespace platform;

namespace scenes {

void build_menu(Runtime& rt) {
  MenuScene menu;
  menu.rt = &rt;
  menu.meneger = &object(rt, "meneger");
  menu.meneger->set_tag(tag::meneger);
  menu.canvas = &object(rt, "Canvas");
  menu.canvas->add<Canvas>();
  menu.main_menu = &object(rt, "MainMenu", menu.canvas);
  add_menu_frontend(menu);
  add_menu_garage(menu);
  add_menu_camera(menu);
  add_menu_upgrades(menu);
  add_menu_account(menu);
  add_menu_rewards(menu);
  add_menu_settings(menu);
  add_menu_main(menu);
  add_menu_ads(menu);
  add_menu_customisation(menu);
}

}  // namespace scenes

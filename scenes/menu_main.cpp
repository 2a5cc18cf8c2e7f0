// The main menu's map choice, plate options and links.
//   Canvas/MainMenu/Maps/Map1..Map5          the shown map (entry i is map i + 1)
//   Canvas/MainMenu/Maps/Choose1..Choose5    choose and show a map
//   Canvas/MainMenu/Plates/Text, SetText, On, Off, PlatesOn, PlatesOff
//   Canvas/MainMenu/Links/Rate, Channel
#include <cstddef>

#include "frontend/UImanager.h"
#include "platform/ui/bind.h"
#include "scenes/menu_scene.h"
#include "scenes/scene_util.h"

using namespace platform;

namespace scenes {

void add_menu_main(MenuScene& menu) {
  Runtime& rt = *menu.rt;
  SceneObject& holder = object(rt, "UImanager");
  // Set up before it starts: its start reads these fields.
  auto& ui = holder.add<UImanager>();

  // Written out rather than formatted at every menu build.
  struct MapEntry {
    const char* object;
    const char* name;
    const char* choose;
  };
  static constexpr MapEntry kMaps[] = {{"Map1", "Map 1", "Choose1"},
                                       {"Map2", "Map 2", "Choose2"},
                                       {"Map3", "Map 3", "Choose3"},
                                       {"Map4", "Map 4", "Choose4"},
                                       {"Map5", "Map 5", "Choose5"}};
  SceneObject& maps = object(rt, "Maps", menu.main_menu);
  for (int i = 0; i < 5; ++i) {
    const MapEntry& e = kMaps[static_cast<std::size_t>(i)];
    SceneObject& m = object(rt, e.object, &maps);
    label(rt, "Name", m, e.name);
    ui.harti.emplace_back(m);
    UI_BIND(button(rt, e.choose, maps).on_click, ui, UImanager, Setharta_byindex, i);
  }

  SceneObject& plates = object(rt, "Plates", menu.main_menu);
  ui.plate = object(rt, "Text", &plates).add<InputField>();
  UI_BIND(button(rt, "SetText", plates).on_click, ui, UImanager, SetPLateNUMBER);
  ui.onplate = object(rt, "On", &plates);
  ui.offplate = object(rt, "Off", &plates);
  UI_BIND(button(rt, "PlatesOn", plates).on_click, ui, UImanager, ActivatePlate);
  UI_BIND(button(rt, "PlatesOff", plates).on_click, ui, UImanager, DezactivatePlate);

  SceneObject& links = object(rt, "Links", menu.main_menu);
  UI_BIND(button(rt, "Rate", links).on_click, ui, UImanager, Openlink, std::string("https://cargame.example/rate"));
  UI_BIND(button(rt, "Channel", links).on_click, ui, UImanager, Openlink,
          std::string("https://cargame.example/channel"));
}

}  // namespace scenes

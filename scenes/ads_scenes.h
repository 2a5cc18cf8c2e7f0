#pragma once
// The ads' part of the intro, the menu and the maps.
namespace platform {
class Runtime;
}

namespace scenes {

struct MenuScene;
struct MapScene;

void add_intro_ads(platform::Runtime& rt);
void add_menu_ads(MenuScene& menu);
void add_map_ads(MapScene& map);

}  // namespace scenes

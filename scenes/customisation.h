#pragma once
// The car customisation's part of the scenes: the look asset, the vehicle package's lists, the
// tuning panel and the tuning service of every map, and the paint pickers of the menu and maps.
#include <memory>

class DataBasejok;

namespace platform {
class Runtime;
}

namespace scenes {

struct MapScene;
struct MenuScene;

// The run's look asset: 3 streamed skies and 3 exhaust-flame materials, made on first use.
std::shared_ptr<DataBasejok> look_data(platform::Runtime& rt);

// The package's demo-vehicle and vehicle lists (the car templates in catalogue order) and its
// changeable-wheel list.
void fill_vehicle_lists(platform::Runtime& rt);

// The tuning panel with its menus and controls, the paint and rim pickers on "meneger", the
// tuning service's entry and exit triggers, and the sky and flame asset of the manager.
void add_map_customisation(MapScene& map);

// The paint and rim pickers on "meneger" (not moved to a new car's colour) on a colour panel
// that the garage opens, and `uimeneger`, which holds the menu camera still meanwhile.
void add_menu_customisation(MenuScene& menu);

}  // namespace scenes

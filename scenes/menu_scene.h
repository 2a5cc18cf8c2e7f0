#pragma once
// The menu scene is put together by each subsystem in turn; this is what they share.
namespace platform {
class Runtime;
class SceneObject;
}  // namespace platform
class rotatecameramenu;

namespace scenes {

struct MenuScene {
  platform::Runtime* rt = nullptr;
  platform::SceneObject* meneger = nullptr;  // tagged "meneger": carries the colour pickers
  platform::SceneObject* canvas = nullptr;   // the menu's screen
  platform::SceneObject* main_menu = nullptr;  // the main menu panel under the canvas
  rotatecameramenu* orbit = nullptr;           // the menu camera's orbit, which the colour panel stops
};

// The front end's part: the play and direct-map buttons, the loading screen, menulogic.
void add_menu_frontend(MenuScene& menu);
// The garage and shop: the showroom and its preview, their panels, the balance, the older car list.
void add_menu_garage(MenuScene& menu);
// The menu camera's orbit around the preview, the background fit and the icon number; after the garage.
void add_menu_camera(MenuScene& menu);
// The upgrades page and its button in the garage; after the garage.
void add_menu_upgrades(MenuScene& menu);
// The account window and its panels; after the garage, whose older car list it reads.
void add_menu_account(MenuScene& menu);
// The trophy rewards: the first-start bonus and the milestone and daily-reward panels.
void add_menu_rewards(MenuScene& menu);
// The settings panel, inactive until opened, with its saved widgets.
void add_menu_settings(MenuScene& menu);
// The main menu's map choice ("harta"), plate options and links.
void add_menu_main(MenuScene& menu);

}  // namespace scenes

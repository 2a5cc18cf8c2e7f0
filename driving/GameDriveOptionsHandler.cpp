/*
 * Turns the indexes of the game's option controls into calls on the base handler. The drive mode
 * can change in one step, through SetDriveModebyIndex, or in two, where SetBehavior notes the pick
 * and InitBehavior applies it; both share selected_behaviour_index, so InitBehavior applies
 * whichever was set last.
 */
#include "driving/GameDriveOptionsHandler.h"

#include "common/names.h"
#include "driving/emptyui.h"
#include "driving/uihandle.h"
#include "platform/core/runtime.h"

using namespace platform;

int GameDriveOptionsHandler::controller_type_of(int index) {
  switch (index) {
    case 0: return 0;
    // Index and type part ways here: index 1 gives type 2, so an index must not be passed on as a
    // type.
    case 1: return 2;
    case 2: return 3;
    default: return -1;
  }
}

void GameDriveOptionsHandler::after_package_start() {
  const PreferenceStore& prefs = rt().prefs();
  SetMobileController(prefs.get_int(pref::HorizontalSelector_controlertype, 0));
  SetDriveModebyIndex(prefs.get_int(pref::HorizontalSelector_DriveMode, 0));
}

void GameDriveOptionsHandler::SetMobileController(int index) {
  const int type = controller_type_of(index);
  if (type >= 0) set_mobile_controller(type);
}

void GameDriveOptionsHandler::SetDriveModebyIndex(int index) {
  if (index < 0 || index > 2) return;
  selected_behaviour_index = index;
  apply_behaviour(index);
}

void GameDriveOptionsHandler::SetBehavior(int index) {
  // GameDropdownInitialiser shows this key's value again, while after_package_start applies the
  // settings menu's own key.
  rt().prefs().set_int(pref::drivemode, index);
  selected_behaviour_index = index;
}

void GameDriveOptionsHandler::InitBehavior() { apply_behaviour(selected_behaviour_index); }

void GameDriveOptionsHandler::SetCharactertype(int index) {
  // Looked up on each call, so no HUD reference is kept here.
  emptyui* hud = emptyui::instance(rt()).get();
  if (hud == nullptr) return;
  if (index == 1)
    hud->SetTpp();
  else if (index == 0)
    hud->SetFpp();
}

void GameDriveOptionsHandler::after_quit() {
  // The menu loads after this step, so the map's manager is still there to find.
  SceneObject* meneger = rt().find_with_tag(tag::meneger);
  if (uihandle* manager = meneger != nullptr ? meneger->get<uihandle>() : nullptr) manager->Destoy_Camera();
}

#include "driving/GameVehicleSceneManager.h"

#include "common/names.h"
#include "customisation/RCC_CustomizerExample.h"
#include "platform/core/runtime.h"
#include "platform/core/text.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/customization.h"

using namespace platform;

void GameVehicleSceneManager::before_package_setup() {
  if (rt().active_scene().build_index() == scene_build::kMenu) isfirstscene = true;
  rt().log().warning(to_text(isfirstscene));
}

void GameVehicleSceneManager::after_registration(CarController& /*car*/) {
  if (load_customization_on_registration) {
    // Upgrades and tuning saved in the menu or on an earlier map reach the car here. Without a
    // tuning record in the build there is nothing to load.
    Customization* customization = rt().find_service<Customization>();
    CarController* active = active_player_vehicle.get();
    if (customization != nullptr && customization->tuning_record() != nullptr && active != nullptr)
      customization->load(active, isfirstscene);
  }
  if (::RCC_CustomizerExample* panel = ::RCC_CustomizerExample::find(rt())) panel->CheckUIs();
}

void GameVehicleSceneManager::after_package_quit() { rt().prefs().set_int(pref::ads, 0); }

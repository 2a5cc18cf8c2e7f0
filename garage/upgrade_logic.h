#pragma once
// The upgrades page of the menu: torque, top speed and brake for the car on show, bought for
// trophies one level at a time (1 to 6). A level adds a fixed step to the car's value and the
// car's tuning record stores it, so the map car gets it when it registers. The levels live
// under the car model name ("e36torqlevel"); a level costs the car's StartLevelPrice times the
// level it has.
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/math/color.h"
#include "platform/ui/controls.h"

class GameData;
struct Vehicul;

namespace platform {
class CarController;
}

class upgrade_logic : public platform::Component {
 public:
  static constexpr int kLastLevel = 6;

  platform::Ref<platform::Label> torqueprice, speedprice, breakprice;
  // The nearest image above each level label (its own object included) takes the track's colour.
  platform::Ref<platform::Label> torquelevel, speedlevel, breaklevel;
  std::shared_ptr<GameData> data;
  platform::Color maxcolor = platform::Color::white();
  platform::Ref<platform::SceneObject> speedPanel, accelpanel, breakpanel;
  int level_torq = 1, level_speed = 1, level_break = 1;
  int priec_torq = 0, price_speed = 0, price_break = 0;
  platform::Event<> on_noenoughttrophee;

  void OpenCarUpgrades();
  void TorqueUPbutton();
  void SpeedUPbutton();
  void BreakUpbutton();
  void TorqueAccepted();
  void SpeedAccepted();
  void BreakAccepted();

 private:
  struct Track;
  Track track(int i);

  void GetLevelUpgrades();
  void GetUpgradePrice();
  void buy(int i);
  void accept(int i);

  // The active vehicle kept in `masina` (fetched again once destroyed), or null.
  platform::CarController* car_to_upgrade();
  // The car model name of the garage's preview, or "" when none is on show.
  std::string model_name() const;
  // The catalogue record of the car on show, or null (with an error line) when the page has
  // nothing it can upgrade.
  const Vehicul* car_on_show();
  const Vehicul* record_of(const std::string& model) const;

  platform::Ref<platform::CarController> masina;
};

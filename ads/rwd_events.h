#pragma once
// Reward handlers for the rewarded-video buttons: 3 trophies, or one unlock step of the shop's
// car on show (with the shop's ads label, and the unlock at the car's price in videos).
#include <memory>

#include "platform/core/component.h"

class GameData;

class rwd_events : public platform::Component {
 public:
  std::shared_ptr<GameData> data;  // the car catalogue, the shop's own

  void OnRewardedTrophee();
  void OnRewardedUnlockCar();
};

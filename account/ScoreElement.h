#pragma once
// One row of a scoreboard; nothing in the game makes or fills rows yet.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/controls.h"

class ScoreElement : public platform::Component {
 public:
  platform::Ref<platform::Label> usernameText;
  platform::Ref<platform::Label> killsText;
  platform::Ref<platform::Label> deathsText;
  platform::Ref<platform::Label> xpText;

  void NewScoreElement(std::string _username, int _kills, int _deaths, int _xp);
};

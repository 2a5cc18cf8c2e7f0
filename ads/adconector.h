#pragma once
// For a scene control: asks the scene's full-screen manager to load the banner again.
#include "platform/core/component.h"

class adconector : public platform::Component {
 public:
  void LoadBanner();
};

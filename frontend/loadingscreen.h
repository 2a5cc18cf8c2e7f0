#pragma once
// The loading panel's own handler, which has nothing to do.
#include "platform/core/component.h"

class loadingscreen : public platform::Component {
 public:
  void LoadingPanell();
};

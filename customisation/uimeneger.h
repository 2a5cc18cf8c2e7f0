#pragma once
// The menu's colour panel holds the menu camera still while it is open, so that picking a
// colour does not turn the camera around the car.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

class rotatecameramenu;

class uimeneger : public platform::Component {
 public:
  platform::Ref<::rotatecameramenu> rotatecameramenu;  // the menu camera's orbit

  // The colour panel's open and close buttons.
  void Changecolorbuton();
  void close();

  std::string class_name() const override { return "uimeneger"; }
};

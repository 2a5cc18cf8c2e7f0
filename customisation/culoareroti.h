#pragma once
// The rim binder on "meneger": as the paint binder, for the rims of the car shown last.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/color.h"
#include "platform/render/material.h"

namespace platform {
class ColorPicker;
class SceneObject;
}  // namespace platform

class culoareroti : public platform::Component {
 public:
  bool getStartingColorFromMaterial = false;
  platform::Ref<platform::ColorPicker> fcp;      // the rim colour picker
  platform::MaterialRef roata;                   // the bound rim material
  platform::Ref<platform::SceneObject> vehicle;  // the bound car

  void Recivecar(platform::MaterialRef culoaremasina, platform::SceneObject& car);
  void OnChangeColor(platform::Color co);

  std::string class_name() const override { return "culoareroti"; }
};

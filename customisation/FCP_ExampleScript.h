#pragma once
// The paint binder on "meneger": connects the body colour picker to the car shown last. Every
// car's look component hands it the body material when the car is enabled; from then on each
// colour the player picks paints that material and is stored as that car's body colour. It
// also sets the body's metallic and gloss for the tuning panel.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/color.h"
#include "platform/render/material.h"

namespace platform {
class ColorPicker;
class SceneObject;
}  // namespace platform

class FCP_ExampleScript : public platform::Component {
 public:
  bool getStartingColorFromMaterial = false;  // on binding, move the picker to the material's colour
  platform::Ref<platform::ColorPicker> fcp;   // the body colour picker
  platform::MaterialRef bodycl;               // the bound body material
  platform::Ref<platform::SceneObject> vehicle;  // the bound car; the tuning panel builds its keys from its name

  // Binds a car's body material. The picker's handler is subscribed again on every binding.
  void Recivecar(platform::MaterialRef culoaremasina, platform::SceneObject& car);
  void Changemetalic(float value);
  void SetMat(float value);
  void OnChangeColor(platform::Color co);

  std::string class_name() const override { return "FCP_ExampleScript"; }
};

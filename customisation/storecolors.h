#pragma once
// The look component on every car model's root: whenever the car is enabled it restores the
// saved body colour, rim colour, metallic and gloss, and offers the car's materials to the
// paint and rim pickers on "meneger". It also carries per-model data that others read.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/render/material.h"

class storecolors : public platform::Component {
 public:
  platform::MaterialRef body;  // body paint
  platform::MaterialRef roti;  // rims
  bool Containload = false;    // the car carries its own cargo object
  platform::Ref<platform::SceneObject> load;  // that cargo object
  bool haveradio = true;
  bool havedriver = true;

  std::string class_name() const override { return "storecolors"; }

 protected:
  void on_enable() override;

 private:
  void restore_look();
  void hand_over_to_pickers();
};

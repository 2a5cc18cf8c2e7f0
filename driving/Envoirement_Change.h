#pragma once
// A map's sky and sun choice, kept per map under keys that end with the scene's name. The
// skies are streamed from the look asset; this is apart from the day/night switch.
#include <memory>
#include <string>

#include "platform/assets/streamed.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/material.h"

class DataBasejok;

namespace platform {
class Dropdown;
class Light;
class Slider;
}  // namespace platform

class Envoirement_Change : public platform::Component {
 public:
  std::shared_ptr<DataBasejok> data;            // its skys are in dropdown order
  platform::Ref<platform::Dropdown> skydselect;  // option i names skys entry i
  platform::Ref<platform::Slider> SunLight;      // never read or moved here
  platform::Ref<platform::Light> Sun_light;      // the light tagged "SunLight", found on wake
  platform::LoadHandle<platform::Material> opHandle;

  void Set_Sky(platform::Dropdown& dr);
  void Set_Sun_Light(platform::Slider& slider);
  // Lets go of the earlier sky's load, then loads and applies the stored sky.
  void changesky();

  std::string class_name() const override { return "Envoirement_Change"; }

 protected:
  void on_wake() override;
  void on_start() override;

 private:
  std::string sky_key() const;
  std::string sun_key() const;
};

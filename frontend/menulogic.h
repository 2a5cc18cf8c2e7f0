#pragma once
// Small menu handlers: the older car index, a menu reload and the radio-link fields.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/controls.h"

class menulogic : public platform::Component {
 public:
  std::vector<platform::Ref<platform::InputField>> Links;

  void click();
  void Startus();
  void SaveLinks(platform::Ref<platform::InputField> input);

 protected:
  void on_start() override { SetLinks(); }

 private:
  void SetLinks();
};

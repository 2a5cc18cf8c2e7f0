#pragma once
// The licence-plate label on each plate object (tagged "plate") of every car model: shows the
// plate text the main menu stored, and hides its plate while the player has plates off.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {
class Text;
}

class nrinmatriculare : public platform::Component {
 public:
  platform::Ref<platform::Text> nrinmatric;  // the label that shows the plate

  // Shows the stored plate text; the main menu calls it after storing a new text.
  void Changenumber();

  std::string class_name() const override { return "nrinmatriculare"; }

 protected:
  void on_enable() override;
  void on_start() override;
};

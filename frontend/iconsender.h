#pragma once
// Records its icon number under "icon" in its first frame; once per life of the component.
#include "platform/core/component.h"

class iconsender : public platform::Component {
 public:
  int icon = 0;    // the number to record
  bool ok = true;  // true until the number has been recorded

  std::string class_name() const override { return "iconsender"; }

 protected:
  void on_update() override;
};

#pragma once
// The widget pack's progress bar: code sets the value, then asks the bar to show it.
#include "platform/core/component.h"

namespace platform {

class ProgressBar : public Component {
 public:
  float value = 0;
  float max_value = 100;

  // Shows `value`: until then the bar keeps showing what it showed.
  void refresh();
  float shown_value() const { return shown_; }
  // The shown value as a share of `max_value`, in [0, 1].
  float fill_amount() const { return fill_; }

 private:
  float shown_ = 0;
  float fill_ = 0;
};

}  // namespace platform

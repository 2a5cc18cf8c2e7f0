#include "platform/ui/pack/progress_bar.h"

#include <cmath>

namespace platform {

void ProgressBar::refresh() {
  shown_ = value;
  const float f = max_value > 0 ? value / max_value : 0;
  fill_ = std::isnan(f) || f < 0 ? 0 : (f > 1 ? 1 : f);
}

}  // namespace platform

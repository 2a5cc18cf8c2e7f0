/*
 * Captures the value to show; a non-positive maximum or NaN gives fill 0.
 */
#include "platform/ui/pack/progress_bar.h"

#include <cmath>

#include "platform/math/mathf.h"

namespace platform {

void ProgressBar::refresh() {
  shown_ = value;
  const float f = max_value > 0 ? value / max_value : 0;
  fill_ = std::isnan(f) ? 0 : clamp01(f);
}

}  // namespace platform

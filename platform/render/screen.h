#pragma once
// The screen: its size in pixels, a setting of the host (1920 x 1080 unless set).
#include "platform/core/service.h"

namespace platform {

class Screen : public Service {
 public:
  explicit Screen(Runtime& rt) : Service(rt) {}

  int width() const { return width_; }
  int height() const { return height_; }
  // Refused, with an error line, unless both are at least 1.
  bool set_size(int width, int height);

 private:
  int width_ = 1920;
  int height_ = 1080;
};

}  // namespace platform

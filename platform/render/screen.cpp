/*
 * Checks both sides before storing either, so a refused size leaves the previous width and height
 * in place.
 */
#include "platform/render/screen.h"

#include <fmt/format.h>

#include "platform/core/runtime.h"

namespace platform {

bool Screen::set_size(int width, int height) {
  if (width < 1 || height < 1) {
    rt().log().error(fmt::format("Screen size {} x {} refused", width, height));
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

}  // namespace platform

/*
 * Passes a stored 30, 60 or 90 at start through the same choose call as the buttons, which stores
 * it again and dims the two images not chosen.
 */
#include "frontend/fpsmeneger.h"

#include "platform/core/runtime.h"
#include "platform/ui/controls.h"

using namespace platform;

namespace {
constexpr std::string_view kFps = "fps";
}

void fpsmeneger::on_start() {
  switch (rt().prefs().get_int(kFps, 0)) {
    case 0: set_alpha(1, 1); break;  // nothing chosen yet: 60 looks chosen, nothing is stored
    case 30: F30(); break;
    case 60: F60(); break;
    case 90: F90(); break;
    default: break;
  }
}

void fpsmeneger::choose(int fps) {
  rt().prefs().set_int(kFps, fps);
  const std::size_t chosen = fps == 30 ? 0 : fps == 60 ? 1 : 2;
  for (std::size_t i = 0; i < 3; ++i) set_alpha(i, i == chosen ? 1.0f : 0.3f);
}

void fpsmeneger::set_alpha(std::size_t i, float a) {
  // A list shorter than three is allowed; the absent images are skipped.
  if (i >= grafica.size()) return;
  if (Image* img = grafica[i].get()) img->color.a = a;
}

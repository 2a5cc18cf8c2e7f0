/*
 * Converts between RGB and HSV and keeps a picker's colour and handles in step, storing both
 * before the event so that listeners read a matching pair.
 */
#include "platform/colorpicker/color_picker.h"

#include <algorithm>
#include <cmath>

#include "platform/math/mathf.h"

namespace platform {

Hsv to_hsv(Color c) {
  const float r = clamp01(c.r), g = clamp01(c.g), b = clamp01(c.b);
  const float hi = std::max({r, g, b}), lo = std::min({r, g, b});
  const float d = hi - lo;
  Hsv out{0, hi > 0 ? d / hi : 0, hi};
  if (d > 0) {
    float h = 0;
    if (hi == r)
      h = (g - b) / d;
    else if (hi == g)
      h = 2 + (b - r) / d;
    else
      h = 4 + (r - g) / d;
    h /= 6;
    // Hues between magenta and red come out negative: (1, 0, 0.5) gives -0.083, wrapped to 0.917.
    out.h = h < 0 ? h + 1 : h;
  }
  return out;
}

Color from_hsv(Hsv hsv, float alpha) {
  const float h = hsv.h - std::floor(hsv.h), s = clamp01(hsv.s), v = clamp01(hsv.v);
  const float x = h * 6;
  // A tiny negative hue can round to 1 after wrapping, making x 6; the modulo returns it to sector
  // 0.
  const int sector = static_cast<int>(x) % 6;
  const float f = x - std::floor(x);
  const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (sector) {
    case 0: return {v, t, p, alpha};
    case 1: return {q, v, p, alpha};
    case 2: return {p, v, t, alpha};
    case 3: return {p, q, v, alpha};
    case 4: return {t, p, v, alpha};
    default: return {v, p, q, alpha};
  }
}

void ColorPicker::set_color(Color c) {
  color_ = c;
  handles_ = to_hsv(c);
  on_color_changed.invoke(color_);
}

void ColorPicker::drag_to(Hsv hsv) {
  // Kept as dragged, not recomputed from the colour: a drag to grey would otherwise reset the hue
  // to 0.
  handles_ = {hsv.h - std::floor(hsv.h), clamp01(hsv.s), clamp01(hsv.v)};
  color_ = from_hsv(handles_, color_.a);
  on_color_changed.invoke(color_);
}

}  // namespace platform

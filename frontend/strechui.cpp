/*
 * Fits a sprite to the main camera's view in one pass at start: a screen corner is converted to
 * world space, twice its coordinates are divided by the sprite's size, and the result becomes the
 * local scale. Each failed check logs an error and leaves the scale alone.
 */
#include "frontend/strechui.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"

using namespace platform;

void strechui::on_start() {
  const Camera* camera = Camera::main(rt());
  const SpriteRenderer* sprite = object().get<SpriteRenderer>();
  if (camera == nullptr || sprite == nullptr) {
    rt().log().error(fmt::format("strechui: {} has no {} to fit", object().name(),
                                 camera == nullptr ? "main camera" : "sprite renderer"));
    return;
  }
  const Screen& screen = rt().service<Screen>();
  const Vec3 c = camera->screen_to_world_point(
      {static_cast<float>(screen.width()), static_cast<float>(screen.height()), camera->transform().position().z});
  const Vec3 s = sprite->bounds().size();
  // A flat or collapsed sprite has no factor that fits it; keep its scale.
  if (!(std::fabs(s.x) > 0) || !(std::fabs(s.y) > 0)) {
    rt().log().error(fmt::format("strechui: {} has a sprite of size {} x {}", object().name(), s.x, s.y));
    return;
  }
  // Doubling the corner gives the full view when the camera is centred on the world origin: a
  // corner at x = 9 and a sprite 6 wide give 18 / 6 = 3.
  float sx = 2 * c.x / s.x;
  float sy = 2 * c.y / s.y;
  // Taking the larger factor covers both axes: 3 and 2 become 3 and 3, so the sprite may overhang
  // one side.
  if (aspectratio) sx = sy = sx > sy ? sx : sy;
  // A tiny size passes the zero test yet can still overflow the division to infinity.
  if (!std::isfinite(sx) || !std::isfinite(sy)) {
    rt().log().error(fmt::format("strechui: {} gets no finite scale", object().name()));
    return;
  }
  transform().set_local_scale({sx, sy, 1});
}

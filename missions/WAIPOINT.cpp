#include "missions/WAIPOINT.h"

#include <iterator>
#include <string_view>

#include <fmt/format.h>

#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/math/mathf.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/ui/controls.h"

using namespace platform;

void WAIPOINT::GetActivemision(SceneObject* mis) { misiue = mis; }

void WAIPOINT::on_update() {
  if (SceneObject* container = misiue.get()) {
    // The last shown checkpoint wins, which is the current one while a mission runs.
    for (std::size_t k = 0; k < container->child_count(); ++k) {
      SceneObject* point = container->child(k);
      if (point != nullptr && point->active_in_hierarchy()) target = point;
    }
  }
  SceneObject* aim = target.get();
  if (aim == nullptr) return;
  const Vec3 aim_at = aim->transform().position();
  const Vec3 here = transform().position();

  if (Image* icon = img.get()) {
    const Camera* cam = Camera::main(rt(), camera_);
    if (cam != nullptr) {
      const Screen& screen = rt().service<Screen>();
      const Vec2 half = icon->size / 2;
      const float min_x = half.x;
      const float max_x = static_cast<float>(screen.width()) - half.x;
      const float min_y = half.y;
      const float max_y = static_cast<float>(screen.height()) - half.y;
      Vec3 p = cam->world_to_screen_point(aim_at + offset);
      if (dot(aim_at - here, transform().forward()) < 0) {
        // Behind us the projection mirrors; pin the icon to the side the checkpoint is on.
        p.x = p.x < static_cast<float>(screen.width() / 2) ? max_x : min_x;
      }
      p.x = clamp(p.x, min_x, max_x);
      p.y = clamp(p.y, min_y, max_y);
      icon->object().transform().set_position({p.x, p.y, 0});
    }
  }
  if (Label* label = meter.get()) {
    // Built on the stack and copied only when it changed: the metres change far less often
    // than the frames come.
    fmt::memory_buffer text;
    fmt::format_to(std::back_inserter(text), "{}m", trunc_to_int(distance(here, aim_at)));
    const std::string_view now(text.data(), text.size());
    if (label->text != now) label->text.assign(now);
  }
}

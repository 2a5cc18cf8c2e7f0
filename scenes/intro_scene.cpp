// Build 0, the intro: the logo grows, then the menu scene opens.
#include "frontend/mainscene.h"
#include "scenes/ads_scenes.h"
#include "scenes/scene_util.h"
#include "scenes/scenes.h"

using namespace platform;

namespace scenes {

void build_intro(Runtime& rt) {
  SceneObject& canvas = object(rt, "Canvas");
  canvas.add<Canvas>();
  SceneObject& logo = object(rt, "Logo", &canvas);
  logo.add<Image>();
  SceneObject& intro = object(rt, "mainscene");
  intro.add<mainscene>().image = logo;
  add_intro_ads(rt);
}

}  // namespace scenes

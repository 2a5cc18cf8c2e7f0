// The menu camera: orbits the car preview by drag, with the background fitted to the screen
// and the main menu's icon number.
#include "common/names.h"
#include "frontend/iconsender.h"
#include "frontend/rotatecameramenu.h"
#include "frontend/strechui.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "scenes/menu_scene.h"
#include "scenes/scene_util.h"

using namespace platform;

namespace scenes {

void add_menu_camera(MenuScene& menu) {
  Runtime& rt = *menu.rt;
  // Orthographic and centred on the preview's axis, so the background fit covers the screen;
  // its editor pose is where the first drag puts it too: 10 m straight back from the preview.
  SceneObject& camera = placed(rt, "MenuCamera", {0, 0, -10});
  camera.set_tag(tag::MainCamera);
  Camera& cam = camera.add<Camera>();
  cam.orthographic = true;
  cam.orthographic_size = 5;
  auto& orbit = camera.add<rotatecameramenu>();
  orbit.cam = cam;
  orbit.target = rt.find_path("Showroom/CarSpawnPosition");
  orbit.distanceToTarget = 10;
  menu.orbit = &orbit;

  // Far behind the preview; a 4:3 picture that the fit stretches over the whole screen.
  SceneObject& background = placed(rt, "MenuBackground", {0, 0, 30});
  SpriteRenderer& sprite = background.add<SpriteRenderer>();
  sprite.sprite = make_sprite("menu_background");
  sprite.size = {4, 3};
  background.add<strechui>();

  object(rt, "Icon", menu.main_menu).add<iconsender>().icon = 1;
}

}  // namespace scenes

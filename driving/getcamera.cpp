/*
 * Finds the camera by tag once, at wake; if the canvas or the camera is missing, it logs one
 * error, the canvas first, and assigns nothing.
 */
#include "driving/getcamera.h"

#include "common/names.h"
#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/render/camera.h"
#include "platform/ui/widget.h"

using namespace platform;

void getcamera::on_wake() {
  Canvas* canvas = radiocanvas.get();
  const SceneObject* main = rt().find_with_tag(tag::MainCamera);
  Camera* cam = main != nullptr ? main->get<Camera>() : nullptr;
  if (canvas == nullptr || cam == nullptr) {
    rt().log().error(canvas == nullptr ? "getcamera: no canvas" : "getcamera: no main camera");
    return;
  }
  canvas->camera = cam;
}

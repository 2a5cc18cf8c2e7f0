/*
 * Requests both levels' models at start, then checks each frame which level the camera's distance
 * calls for. A copy of the wrong level is removed first, and a new one is placed once its model is
 * there, so no callback is needed.
 */
#include "driving/LOD_adressables.h"

#include "platform/core/object.h"
#include "platform/core/runtime.h"

using namespace platform;

void LOD_adressables::on_start() {
  AssetLoader& loader = rt().service<AssetLoader>();
  lodModelHandles.clear();
  for (const TemplateAsset& address : lodModelAddresses) lodModelHandles.push_back(loader.load(address));
}

// The switch distance itself counts as far: with 10, a distance of 9.9 gives 0 and 10 gives 1.
int LOD_adressables::GetLODLevel(float distance) const { return distance < lodSwitchDistance ? 0 : 1; }

void LOD_adressables::on_update() {
  const SceneObject* cam = playerCamera.get();
  if (cam == nullptr) {
    if (!told_no_camera_) rt().log().error("LOD_adressables: no camera to measure to");
    told_no_camera_ = true;
    return;
  }
  const int level = GetLODLevel(distance(transform().position(), cam->transform().position()));
  if (SceneObject* copy = currentLODModel.get(); copy != nullptr && current_level_ != level) {
    rt().destroy(*copy);
    // Cleared at once so that the test below finds no copy and the new level can be placed in this
    // same frame.
    currentLODModel.reset();
  }
  if (currentLODModel) return;
  // A level without an address, or whose model has not arrived (or never will), shows nothing.
  if (static_cast<std::size_t>(level) >= lodModelHandles.size()) return;
  const TemplateRef model = lodModelHandles[static_cast<std::size_t>(level)].result();
  if (!model) return;
  currentLODModel = rt().instantiate(model, transform().position(), transform().rotation());
  current_level_ = level;
}

void LOD_adressables::on_destroy() {
  // The copy in the scene stays; only the models go.
  for (TemplateLoad& h : lodModelHandles) h.release();
}

/*
 * Spawn starts a load and returns; loaded places the copy when the model arrives and keeps the
 * handle, which Space later releases.
 */
#include "driving/adrssabletest.h"

#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"

using namespace platform;

void adrssabletest::on_update() {
  const Input& in = rt().service<Input>();
  if (in.key_down(KeyCode::Z)) Spawn();
  // Tied to a placed copy, so Space during the first load does nothing.
  if (in.key_down(KeyCode::Space) && car) {
    rt().destroy(*car);
    opHandle.release();
  }
}

void adrssabletest::Spawn() {
  TemplateLoad load = rt().service<AssetLoader>().load(test);
  load.on_completed(*this, [this](const TemplateLoad& done) { loaded(done); });
}

void adrssabletest::loaded(const TemplateLoad& load) {
  if (load.status() != LoadStatus::Succeeded || !load.result()) {
    rt().log().error("failed to load");
    return;
  }
  SceneObject* parent = spawnpoint.get();
  if (parent == nullptr) {
    // The handle arrives const, so the load is let go through a copy of it.
    TemplateLoad unused = load;
    unused.release();
    rt().log().error("adrssabletest: no spawn point to place the model under");
    return;
  }
  // Kept only once there is a place for the model, so that car and opHandle are set together.
  opHandle = load;
  car = rt().instantiate(load.result(), parent->transform());
}
